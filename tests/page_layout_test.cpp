// The page a sheet is drawn on: lengths and paper sizes as users write them, the locale's
// paper, how many lines a printable area holds, and the PDF pages themselves (their size, the
// lines that go on a page of their own, and every line drawn as one run of glyphs at the exact
// pitch).
#include "paper/page_layout.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "paper/paper_model.h"
#include "paper/sheet_pdf.h"
#include "queue/queue_address.h"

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

// Margins as print servers give them (hundredths of a millimetre) come out a hair off whole
// points; a line that ends on the area's bottom still fits.
TEST(PageLayout, APageHoldsTheLinesThatFitInsideThePrintableArea) {
  const double hair = 423 * paper::POINTS_PER_MM / 100;  // 4.23 mm, "12 points"
  struct Case {
    const char* what;
    PageLayout layout;
    int lines;
    double x, top;
  };
  const Case cases[] = {
      {"Letter to its edges", paper::edge_layout(paper::LETTER), 66, 0, 0},
      {"Letter, 12 points all round", {paper::LETTER, 12, 12, 12, 12}, 64, 12, 12},
      {"Letter, 36 points top and bottom", {paper::LETTER, 18, 36, 18, 36}, 60, 18, 36},
      {"A4, 4.23 mm all round", {paper::A4, hair, hair, hair, hair}, 68, hair, hair},
      {"margins left out with from_edge", {paper::LETTER, 12, 12, 12, 12, true}, 66, 0, 0},
      {"shifted an inch down and half right",
       {paper::LETTER, 12, 12, 12, 12, false, 36, 72},
       58,
       48,
       84},
      {"shifted below the bottom: still a line",
       {paper::LETTER, 0, 0, 0, 0, true, 0, 800},
       1,
       0,
       800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(paper::lines_per_page(c.layout), c.lines);
    EXPECT_NEAR(paper::first_column_x(c.layout), c.x, 1e-9);
    EXPECT_NEAR(paper::first_line_top(c.layout), c.top, 1e-9);
  }
}

// A printable area that makes no sense is none at all: the lines start at the paper's corner
// and a page holds what the whole paper holds; one that does is kept as it is.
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
      EXPECT_EQ(paper::lines_per_page(layout), paper::lines_per_page(c.layout));
      EXPECT_EQ(paper::first_line_top(layout), c.layout.top);
    } else {
      EXPECT_EQ(paper::lines_per_page(layout), 66);
      EXPECT_EQ(paper::first_column_x(layout), 0);
      EXPECT_EQ(paper::first_line_top(layout), 0);
    }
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

// Letter with 12-point margins holds 64 lines: a sheet inked on line 66 goes on with a page of
// its own; one whose last lines are blank does not.
TEST(SheetPdf, LinesBelowThePrintableAreaGoOnAPageOfTheirOwn) {
  const PageLayout margins{paper::LETTER, 12, 12, 12, 12};
  std::string sheet = "top\r\n";
  for (int line = 1; line < 64; ++line) sheet += "\r\n";
  const std::string overflowing = pdf_of(sheet + "\r\nbottom\f", margins);
  const std::string fitting = pdf_of(sheet + "\f", margins);
  EXPECT_EQ(count_of(overflowing, "/Type /Page "), 2u);
  EXPECT_EQ(count_of(fitting, "/Type /Page "), 1u);
  const std::vector<std::string> pages = page_contents(overflowing);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("(top)Tj"), std::string::npos);
  EXPECT_EQ(pages[0].find("(bottom)Tj"), std::string::npos);
  // Line 66 is the second line of the page it goes on: a sixth of an inch below its top.
  EXPECT_NE(pages[1].find("(bottom)Tj"), std::string::npos);
  EXPECT_NE(pages[1].find(" 12 33.2 Tm"), std::string::npos) << pages[1];
}

TEST(SheetPdf, PagesAreThePaperSize) {
  EXPECT_NE(pdf_of("a\r\n", paper::edge_layout(paper::A4)).find("/MediaBox [ 0 0 595.27"),
            std::string::npos);
  EXPECT_NE(pdf_of("a\r\n", paper::edge_layout(paper::LETTER)).find("/MediaBox [ 0 0 612 792 ]"),
            std::string::npos);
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
      {"cups:office?offset=-2mm,3pt&origin=edge", true, false, true, -5.6693, 3, ""},
      {"ipp://h/printers/q?origin=edge&raw", true, true, true, 0, 0, ""},
      {"cups:office?offset=1in", false, false, false, 0, 0, "offset=1in is not two lengths"},
      {"cups:office?offset=1,2in", false, false, false, 0, 0, "offset=1,2in is not two lengths"},
      {"cups:office?origin=corner", false, false, false, 0, 0, "origin=corner is not origin=edge"},
      {"cups:office?raw=yes", false, false, false, 0, 0, "raw takes no value"},
      {"cups:office?raw&raw", false, false, false, 0, 0, "raw is given twice"},
      {"cups:office?scale=2", false, false, false, 0, 0, "unknown setting scale=2"},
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

}  // namespace
