// The page a sheet is drawn on: lengths and paper sizes as users write them, where the first
// column and line go, the locale's paper, how a sheet is fitted to the printable area, and the PDF pages themselves
// (always the paper's size, every line drawn as one run of glyphs at the exact pitch).
#include "paper/page_layout.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "paper/paper_model.h"
#include "paper/sheet_fit.h"
#include "paper/sheet_pdf.h"
#include "queue/queue_address.h"
#include "queue/queue_media.h"

namespace {

using paper::PageLayout;

TEST(PageLayout, LengthsAreReadWithTheirUnits) {
  struct Case {
    const char* text;
    bool valid;
    double points;
  };
  const Case cases[] = {
      {"0.5in", true, 36}, {"12.7mm", true, 36},  {"36pt", true, 36},  {"-3mm", true, -8.50394},
      {"+1in", true, 72},  {"0pt", true, 0},      {"", false, 0},      {"in", false, 0},
      {"1", false, 0},     {"1 in", false, 0},    {"1inch", false, 0}, {"1e999in", false, 0},
      {"nanin", false, 0}, {"1.5.0in", false, 0}, {"1cm", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double points = -1;
    ASSERT_EQ(paper::parse_length(c.text, points), c.valid);
    if (c.valid) {
      EXPECT_NEAR(points, c.points, 1e-4);
    }
  }
}

TEST(PageLayout, PaperIsANameOrTwoLengthsWithOneUnit) {
  struct Case {
    const char* text;
    bool valid;
    double width, height;
  };
  const Case cases[] = {
      {"a4", true, 595.276, 841.89}, {"A4", true, 595.276, 841.89},
      {"Letter", true, 612, 792},    {"210x297mm", true, 595.276, 841.89},
      {"8.5x14in", true, 612, 1008}, {"612x396pt", true, 612, 396},
      {"210x297", false, 0, 0},      {"0x5in", false, 0, 0},
      {"x5in", false, 0, 0},         {"5xin", false, 0, 0},
      {"-8.5x11in", false, 0, 0},    {"a5", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    paper::PaperSize size;
    ASSERT_EQ(paper::parse_paper(c.text, size), c.valid);
    if (!c.valid) continue;
    EXPECT_NEAR(size.width, c.width, 1e-3);
    EXPECT_NEAR(size.height, c.height, 1e-2);
  }
}

// A locale gives its paper in whole millimetres: 216 by 279 is Letter and 216 by 356 Legal, to
// the point; any other size is taken as it is, and a locale that gives none means Letter.
TEST(PageLayout, TheLocalesPaper) {
  struct Case {
    double width_mm, height_mm;
    double width, height;  // points
  };
  const Case cases[] = {
      {216, 279, 612, 792},         {216, 356, 612, 1008}, {210, 297, 595.276, 841.89},
      {148, 210, 419.528, 595.276}, {0, 0, 612, 792},      {210, 0, 612, 792},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width_mm << "x" << c.height_mm);
    const paper::PaperSize size = paper::locale_paper(c.width_mm, c.height_mm);
    EXPECT_NEAR(size.width, c.width, 1e-3);
    EXPECT_NEAR(size.height, c.height, 1e-3);
  }
}

TEST(PageLayout, TheFirstColumnAndLineStartAtThePrintableAreaMovedByTheShift) {
  struct Case {
    const char* what;
    PageLayout layout;
    double x, top;
  };
  const Case cases[] = {
      {"Letter to its edges", paper::edge_layout(paper::LETTER), 0, 0},
      {"Letter, 18 and 36 points", {paper::LETTER, 18, 36, 18, 36}, 18, 36},
      {"margins left out with from_edge", {paper::LETTER, 12, 12, 12, 12, true}, 0, 0},
      {"shifted an inch down and half right",
       {paper::LETTER, 12, 12, 12, 12, false, 36, 72},
       48,
       84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(paper::first_column_x(c.layout), c.x, 1e-9);
    EXPECT_NEAR(paper::first_line_top(c.layout), c.top, 1e-9);
  }
}

// A printable area that makes no sense is none at all: the typing starts at the paper's
// corner; one that does is kept as it is.
TEST(PageLayout, APrintableAreaThatMakesNoSenseIsTheWholePaper) {
  struct Case {
    const char* what;
    PageLayout layout;
    bool kept;
  };
  const Case cases[] = {
      {"upside down: top and bottom swapped", {paper::LETTER, 18, 780, 18, 780}, false},
      {"left and right past each other", {paper::LETTER, 400, 12, 400, 12}, false},
      {"margins that meet", {paper::LETTER, 306, 12, 306, 12}, false},
      {"a margin below nothing", {paper::LETTER, -12, 12, 12, 12}, false},
      {"wide margins that leave room", {paper::LETTER, 200, 300, 200, 300}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageLayout layout = c.layout;
    paper::drop_senseless_margins(layout);
    if (c.kept) {
      EXPECT_EQ(paper::first_column_x(layout), c.layout.left);
      EXPECT_EQ(paper::first_line_top(layout), c.layout.top);
    } else {
      EXPECT_EQ(paper::first_column_x(layout), 0);
      EXPECT_EQ(paper::first_line_top(layout), 0);
    }
  }
}

// A sheet typed at every column of every line, and one of a few words.
paper::Sheet sheet_of(const std::string& bytes) {
  paper::PaperModel model;
  model.feed(bytes);
  return model.sheet(0);
}

std::string full_sheet() {
  std::string bytes;
  for (int line = 0; line < paper::SHEET_LINES; ++line)
    bytes += std::string(paper::PAGE_COLUMNS, 'X') + "\r\n";
  return bytes;
}

// Nothing typed is lost: a sheet whose typing reaches past the printable area is drawn just
// small enough to fit; with exact pitch it is not, and what lies outside is named.
TEST(SheetFit, TypingPastThePrintableAreaShrinksOrIsNamed) {
  const double hair = 423 * paper::POINTS_PER_MM / 100;  // 4.23 mm, "12 points"
  const PageLayout letter_12{paper::LETTER, 12, 12, 12, 12};
  PageLayout letter_12_exact = letter_12;
  letter_12_exact.exact_pitch = true;
  // A4 through a laser's PCL driver: 559 points across.
  const PageLayout a4_laser{paper::A4, 18, 12, 18.276, 12};
  PageLayout a4_laser_exact = a4_laser;
  a4_laser_exact.exact_pitch = true;
  PageLayout left_of_area{paper::LETTER, 18, 12, 18, 12, false, -72, 0, true};
  struct Case {
    const char* what;
    PageLayout layout;
    std::string bytes;
    double scale;
    std::string lines, columns;
  };
  const Case cases[] = {
      {"Letter to its edges: 66 lines fit", paper::edge_layout(paper::LETTER), full_sheet(), 1, "",
       ""},
      {"A4, 4.23 mm all round: 571 points across",
       {paper::A4, hair, hair, hair, hair},
       full_sheet(),
       (paper::A4.width - 2 * hair) / 576,
       "",
       ""},
      {"Letter, 12 points: 64 of 66 lines", letter_12, full_sheet(), 768.0 / 792, "", ""},
      {"the same with exact pitch", letter_12_exact, full_sheet(), 1, "65-66", ""},
      {"a short sheet keeps its pitch", letter_12, "Dear Sir,\r\n", 1, "", ""},
      {"A4 laser: 80 columns in 559 points", a4_laser, full_sheet(), 559.0 / 576, "", ""},
      {"the same with exact pitch", a4_laser_exact, full_sheet(), 1, "", "78-80"},
      {"shifted an inch left of the area", left_of_area, "ab\r\n\r\n          x\r\n", 1, "", "1-2"},
      {"a line longer than the page", paper::edge_layout(paper::LETTER),
       std::string(100, 'w') + "\r\n", 612.0 / 720, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const paper::SheetFit fit = paper::fit_sheet(sheet_of(c.bytes), c.layout);
    EXPECT_NEAR(fit.scale, c.scale, 1e-6);
    EXPECT_EQ(paper::number_runs(fit.lines_outside), c.lines);
    EXPECT_EQ(paper::number_runs(fit.columns_outside), c.columns);
  }
}

// Paper narrower than 80 columns is turned, its margins with it; a shift that puts the first
// column or line off the paper is told.
TEST(PageLayout, EnvelopesAreTurnedAndOffsetsOffThePaperAreTold) {
  const PageLayout env10{{297, 684}, 10, 20, 30, 40};
  ASSERT_TRUE(paper::paper_turned(env10));
  const PageLayout typing = paper::typing_layout(env10);
  EXPECT_EQ(typing.paper.width, 684);
  EXPECT_EQ(typing.paper.height, 297);
  // The sheet's top along the paper's left edge, its left along the paper's bottom.
  EXPECT_EQ(typing.top, 10);
  EXPECT_EQ(typing.left, 40);
  EXPECT_EQ(typing.right, 20);
  EXPECT_EQ(typing.bottom, 30);
  EXPECT_FALSE(paper::paper_turned({paper::A4}));
  EXPECT_FALSE(paper::paper_turned({{500, 300}}));

  struct Case {
    double x, y;
    bool from_edge;
    const char* why;
  };
  const Case cases[] = {
      {36, 72, false, ""},
      {-18, 0, false, ""},  // into the 18-point margin, still on the paper
      {-19, 0, false, "left of the paper's left edge"},
      {0, -2 * 72, false, "above the paper's top edge"},
      {100 * 72, 0, false, "past the paper's right edge"},
      {0, 20 * 72, false, "below the paper's bottom edge"},
      {0, -1, true, "above the paper's top edge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const PageLayout layout{paper::LETTER, 18, 18, 18, 18, c.from_edge, c.x, c.y};
    const std::string why = paper::shift_off_paper(layout);
    if (c.why[0] == '\0')
      EXPECT_EQ(why, "");
    else
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// The content of every page of a PDF cairo drew, inflated, in order.
std::vector<std::string> page_contents(const std::string& pdf) {
  std::vector<std::string> pages;
  for (std::size_t at = pdf.find("stream\n"); at != std::string::npos;
       at = pdf.find("stream\n", at + 1)) {
    const std::size_t begin = at + 7, end = pdf.find("endstream", begin);
    if (end == std::string::npos) break;
    std::string out(1 << 20, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(pdf.data() + begin), end - begin) != Z_OK)
      continue;
    out.resize(size);
    if (out.find(" Tf") != std::string::npos) pages.push_back(out);
    at = end;
  }
  return pages;
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

std::string pdf_of(const std::string& bytes, const PageLayout& layout) {
  paper::PaperModel model;
  model.feed(bytes);
  std::string pdf, error;
  EXPECT_TRUE(paper::paper_pdf(model, layout, pdf, error)) << error;
  return pdf;
}

// Every line is one run of glyphs, words and the blanks between them, with no spacing
// adjustments; an overstrike is a run of its own over the first.
TEST(SheetPdf, EachLineIsOneRunWithoutAdjustments) {
  const std::string pdf = pdf_of("Dear Sir or Madam,\r\n\r\n  the form is up to date\r\n\b\b__\r\n",
                                 paper::edge_layout(paper::LETTER));
  const std::vector<std::string> pages = page_contents(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(count_of(pages[0], "TJ"), 0u) << pages[0];
  EXPECT_EQ(count_of(pages[0], "Tj"), 3u) << pages[0];
  EXPECT_NE(pages[0].find("(__)Tj"), std::string::npos) << pages[0];

  EXPECT_NE(pages[0].find("(Dear Sir or Madam,)Tj"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("(the form is up to date)Tj"), std::string::npos) << pages[0];
}

// The paper's size whatever is typed: a line past the right edge, a 66th line below a
// printable area of 64, an envelope (not turned: the drawing is).
TEST(SheetPdf, PagesAreThePaperSize) {
  EXPECT_NE(pdf_of("a\r\n", paper::edge_layout(paper::A4)).find("/MediaBox [ 0 0 595.27"),
            std::string::npos);
  const std::string wide =
      pdf_of(std::string(120, 'w') + "\r\n", paper::edge_layout(paper::LETTER));
  EXPECT_NE(wide.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  std::string tall = full_sheet();
  const std::string long_sheet = pdf_of(tall, {paper::LETTER, 12, 12, 12, 12});
  EXPECT_EQ(count_of(long_sheet, "/Type /Page "), 1u);
  EXPECT_NE(long_sheet.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  const std::string envelope = pdf_of("To Mr Smith\r\n", paper::edge_layout({297, 684}));
  EXPECT_NE(envelope.find("/MediaBox [ 0 0 297 684 ]"), std::string::npos);
}

TEST(QueueAddress, SettingsAfterTheQuestionMark) {
  struct Case {
    const char* target;
    bool valid;
    bool raw, from_edge;
    double x, y;
    const char* reason;
  };
  const Case cases[] = {
      {"cups:office?offset=0.5in,1in", true, false, false, 36, 72, ""},
      {"cups:office?offset=-2mm,3pt", true, false, false, -5.6693, 3, ""},
      {"cups:office?offset=2mm,3pt&origin=edge", true, false, true, 5.6693, 3, ""},
      {"ipp://h/printers/q?origin=edge&raw", true, true, true, 0, 0, ""},
      {"cups:office?offset=1in", false, false, false, 0, 0, "offset=1in is not two lengths"},
      {"cups:office?offset=1,2in", false, false, false, 0, 0, "offset=1,2in is not two lengths"},
      {"cups:office?origin=corner", false, false, false, 0, 0, "origin=corner is not origin=edge"},
      {"cups:office?raw=yes", false, false, false, 0, 0, "raw takes no value"},
      {"cups:office?raw&raw", false, false, false, 0, 0, "raw is given twice"},
      {"cups:office?scale=2", false, false, false, 0, 0, "unknown setting scale=2"},
      {"cups:office?media=env10&pitch=exact", true, false, false, 0, 0, ""},
      {"cups:office?media=iso_a4_210x297mm&offset=8.5in,0in", false, false, false, 0, 0,
       "the offset is off the paper (595 x 842 pt): it puts column 1 past"},
      {"cups:office?media=Legal&offset=0in,13in", true, false, false, 0, 936, ""},
      {"cups:office?media=a7x9", false, false, false, 0, 0, "media=a7x9 names no paper"},
      {"cups:office?pitch=loose", false, false, false, 0, 0, "pitch=loose is not pitch=exact"},
      {"cups:office?origin=edge&offset=-1in,0in", false, false, false, 0, 0,
       "left of the paper's left edge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    queue::QueueAddress address;
    std::string reason;
    ASSERT_EQ(queue::parse_queue_address(c.target, address, &reason), c.valid);
    if (!c.valid) {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
      continue;
    }
    EXPECT_EQ(address.raw, c.raw);
    EXPECT_EQ(address.from_edge, c.from_edge);
    EXPECT_NEAR(address.shift_x, c.x, 1e-3);
    EXPECT_NEAR(address.shift_y, c.y, 1e-3);
  }
}

// Every way a paper is named gives its size and the PWG name the job carries.
TEST(QueueMedia, PapersByAnyOfTheirNames) {
  struct Case {
    const char* name;
    const char* pwg;  // nullptr: no paper
    double width, height;
  };
  const Case cases[] = {
      {"iso_a4_210x297mm", "iso_a4_210x297mm", 595.28, 841.89},
      {"A4", "iso_a4_210x297mm", 595.28, 841.89},
      {"a4", "iso_a4_210x297mm", 595.28, 841.89},
      {"Letter", "na_letter_8.5x11in", 612, 792},
      {"legal", "na_legal_8.5x14in", 612, 1008},
      {"Env10", "na_number-10_4.125x9.5in", 296.99, 684},
      {"env10", "na_number-10_4.125x9.5in", 296.99, 684},
      {"dl", "iso_dl_110x220mm", 311.81, 623.62},
      {"na-letter", "na_letter_8.5x11in", 612, 792},
      {"Custom.4x6in", "custom_4x6in_4x6in", 288, 432},
      {"123.45x152.4mm", "om_123.45x152.4mm_123.45x152.4mm", 349.94, 432},
      {"4x6in", "oe_4x6in_4x6in", 288, 432},
      {"a7x9", nullptr, 0, 0},
      {"", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    queue::JobMedia media;
    ASSERT_EQ(queue::media_by_name(c.name, media), c.pwg != nullptr);
    if (c.pwg == nullptr) continue;
    EXPECT_EQ(media.name, c.pwg);
    EXPECT_NEAR(media.size.width, c.width, 0.01);
    EXPECT_NEAR(media.size.height, c.height, 0.01);
  }
}

}  // namespace
