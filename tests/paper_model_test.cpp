// The printer model: how the paper moves under the head and what each byte leaves on it.
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#include "paper/paper_model.h"
#include "paper/sheet_svg.h"
#include "paper/sheet_text.h"

using paper::PaperModel;

namespace {

PaperModel paper_of(const std::string& bytes) {
  PaperModel model;
  model.feed(bytes);
  return model;
}

std::string line_of(const PaperModel& model, int sheet, int line) {
  return paper::line_text(model.sheet(sheet).lines[line]);
}

}  // namespace

TEST(PaperModel, HeadMovesAsThePrinterDoes) {
  struct Case {
    const char* stream;
    const char* line0;
    const char* line1;
    int head_line, head_column;
  };
  const Case cases[] = {
      {"abc\rX", "Xbc", "", 0, 1},     // carriage return: back to column 0
      {"ab\ncd", "ab", "  cd", 1, 4},  // line feed keeps the column
      {"ab\r\ncd", "ab", "cd", 1, 2},
      {"\b\bx", "x", "", 0, 1},  // backspace stops at column 0
      {"abc\b\bX", "aXc", "", 0, 2},
      {"a  b", "a  b", "", 0, 4},  // blanks move the head and strike nothing
      {"   ", "", "", 0, 3},
      {"a\tb\x1b"
       "c",
       "abc", "", 0, 3},  // other control bytes do not move the head
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    PaperModel model = paper_of(c.stream);
    EXPECT_EQ(line_of(model, 0, 0), c.line0);
    EXPECT_EQ(line_of(model, 0, 1), c.line1);
    EXPECT_EQ(model.head().sheet, 0);
    EXPECT_EQ(model.head().line, c.head_line);
    EXPECT_EQ(model.head().column, c.head_column);
  }
}

TEST(PaperModel, OverstrikeKeepsEveryStrikeAndShowsTheLast) {
  PaperModel model = paper_of("ab\b_\r=");
  const paper::PaperLine& line = model.sheet(0).lines[0];
  ASSERT_EQ(line.cells.size(), 2u);
  EXPECT_EQ(line.cells[0], (paper::Strikes{'a', '='}));
  EXPECT_EQ(line.cells[1], (paper::Strikes{'b', '_'}));
  EXPECT_EQ(paper::line_text(line), "=_");
}

TEST(PaperModel, ControlBytesAreLeftOutAndListedWithTheirOffsets) {
  PaperModel model = paper_of("a\tb\r\n\x1b\x7f\x00z"s);
  ASSERT_EQ(model.stray_controls().size(), 3u);
  EXPECT_EQ(model.stray_controls()[0].offset, 1u);
  EXPECT_EQ(model.stray_controls()[0].byte, 9);
  EXPECT_EQ(model.stray_controls()[1].offset, 5u);
  EXPECT_EQ(model.stray_controls()[1].byte, 27);
  EXPECT_EQ(model.stray_controls()[2].offset, 7u);
  EXPECT_EQ(model.stray_controls()[2].byte, 0);
  // Byte 127 is no control byte to the printer: it is struck as the code page's house.
  EXPECT_EQ(line_of(model, 0, 1), "⌂z");
  EXPECT_EQ(model.bytes_fed(), 9u);
}

TEST(PaperModel, FormFeedStartsTheNextSheetAtColumnZero) {
  PaperModel model = paper_of("one\r\ntwo\fX\r\nY");
  EXPECT_EQ(model.sheet_count(), 2);
  EXPECT_EQ(line_of(model, 0, 1), "two");
  EXPECT_EQ(line_of(model, 1, 0), "X");
  EXPECT_EQ(line_of(model, 1, 1), "Y");
  EXPECT_EQ(model.head().sheet, 1);
}

TEST(PaperModel, WhichSheetsThereAre) {
  struct Case {
    std::string stream;
    int sheets;
  };
  const Case cases[] = {
      {"", 0},
      {"\r\n\r\n", 0},  // paper moved but nothing is on it yet
      {"x", 1},
      {"text\f", 1},  // the form feed alone does not make the next sheet
      {"\f\f", 2},    // two blank sheets fed out
      {"a\f\fb", 3},  // a blank sheet between two printed ones
      {std::string(66, '\n'), 1},
      {std::string(66, '\n') + "\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stream));
    EXPECT_EQ(paper_of(c.stream).sheet_count(), c.sheets);
  }
}

TEST(PaperModel, LineSixtySevenIsTheFirstOfTheNextSheet) {
  std::string stream;
  for (int i = 1; i <= 67; ++i) stream += "line " + std::to_string(i) + "\r\n";
  PaperModel model = paper_of(stream);
  EXPECT_EQ(model.sheet_count(), 2);
  EXPECT_EQ(line_of(model, 0, 0), "line 1");
  EXPECT_EQ(line_of(model, 0, 65), "line 66");
  EXPECT_EQ(line_of(model, 1, 0), "line 67");
  EXPECT_EQ(model.head().sheet, 1);
  EXPECT_EQ(model.head().line, 1);
  EXPECT_EQ(model.head().column, 0);
}

// A model fed for a long session lets go of the sheets the head has left, never of the one it
// stands on, and goes on counting them.
TEST(PaperModel, ForgettingFinishedSheetsKeepsTheSheetBeingPrinted) {
  PaperModel model = paper_of("first\fsecond\r\n");
  model.forget_finished_sheets();
  EXPECT_EQ(line_of(model, 0, 0), "");
  EXPECT_EQ(line_of(model, 1, 0), "second");
  model.feed("more\fthird");
  model.forget_finished_sheets();
  EXPECT_EQ(line_of(model, 1, 1), "");
  EXPECT_EQ(line_of(model, 2, 0), "third");
  EXPECT_EQ(model.sheet_count(), 3);
  // A sheet to come is blank, though it may be made of a forgotten one.
  model.feed("\fx");
  model.forget_finished_sheets();
  EXPECT_EQ(line_of(model, 3, 0), "x");
  EXPECT_EQ(line_of(model, 3, 1), "");
  EXPECT_EQ(model.sheet_count(), 4);
}

TEST(PaperModel, ALineOfEightyOneCharactersIsKeptToItsEnd) {
  std::string line = std::string(80, '-') + "!";
  PaperModel model = paper_of(line + "\r\n");
  EXPECT_EQ(line_of(model, 0, 0), line);
  std::string svg = paper::sheet_svg(model.sheet(0), 1);
  // 81 columns of 12 units and a margin of 24 on each side.
  EXPECT_NE(svg.find("width=\"1020\""), std::string::npos);
  EXPECT_NE(svg.find(" 984\" y=\"39\">"), std::string::npos);
}

TEST(SheetText, DecodesCodePage437AndHeadsEverySheet) {
  PaperModel model = paper_of("caf\x82 \xb3\xc4\xda\fnext");
  std::string text = paper::paper_text(model);
  std::string expected =
      "sheet 1\ncafé │─┌\n" + std::string(65, '\n') + "sheet 2\nnext\n" + std::string(65, '\n');
  EXPECT_EQ(text, expected);
}

TEST(SheetSvg, PlacesEachStrikeAtItsLineAndColumnAndDrawsOverstrikesOverEachOther) {
  PaperModel model = paper_of("\r\n  A<&>\bB\r\n");
  std::string svg = paper::sheet_svg(model.sheet(0), 7);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("<title>sheet 7</title>"), std::string::npos);
  // Line 2 (y 24 + 20 + 15), columns 2 to 5 (x 24 + 12 c), escaped for XML.
  EXPECT_NE(svg.find("<text x=\"48 60 72 84\" y=\"59\">A&lt;&amp;&gt;</text>"), std::string::npos);
  // The B struck over the > lies on top of it, in a layer of its own.
  EXPECT_NE(svg.find("<text x=\"84\" y=\"59\">B</text>"), std::string::npos);
  EXPECT_EQ(svg.find("font-face"), std::string::npos);
  EXPECT_EQ(svg.find("href"), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}
