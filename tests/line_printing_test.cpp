// Lines on paper: ENTER, the word wrap at the right margin, the history rows, and Character
// mode's echo with the left margin laid first.
#include <gtest/gtest.h>

#include "base/program_state.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {

const std::string MARGIN(9, ' ');  // columns 1..9 before the left margin at 10

std::string blanks(int n) {
  return std::string(n, ' ');
}

// Text that fills columns from..to with letters and a blank every so often, never at `to`.
std::string letters(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

}  // namespace

TEST(LinePrinting, EnterPrintsTheLineWithItsMargin) {
  Session s;
  s.type("Dear Sir,").key(ENTER);
  EXPECT_EQ(s.printed(), MARGIN + "Dear Sir,\r\n");
  EXPECT_EQ(s.text(14, 9, 9), "Dear Sir,");
  EXPECT_EQ(s.row(15), blanks(80));
  EXPECT_EQ(s.status(), "Column: 10");
  EXPECT_EQ(state.printer.head_column, 0);
}

TEST(LinePrinting, EnterOnAnEmptyLineSendsOneBlank) {
  Session s;
  s.key(ENTER);
  EXPECT_EQ(s.printed(), " \r\n");
  EXPECT_EQ(s.row(14), blanks(80));
}

TEST(LinePrinting, EnterInsideTheLineSplitsItAtTheCursor) {
  Session s;
  s.type("hello world").keys({LEFT, LEFT, LEFT, LEFT, LEFT}).key(ENTER);  // cursor on 'w'
  EXPECT_EQ(s.printed(), MARGIN + "hello\r\n");
  EXPECT_EQ(s.text(15, 9, 6), "world ");
  EXPECT_EQ(s.status(), "Column: 10");
  EXPECT_EQ(s.cursor_column(), 9);
  s.key(END).key(ENTER);
  EXPECT_EQ(s.printed(), MARGIN + "hello\r\n" + MARGIN + "world\r\n");
}

TEST(WordWrap, TheLastWordMovesToTheNextLine) {
  Session s;
  // Columns 10..64 text, 65 blank, the word "wxyzw" in 66..70, then a letter at 71.
  std::string head = letters(55);
  s.type(head + " " + "wxyzw").type("Q");
  EXPECT_EQ(s.printed(), MARGIN + head + "\r\n");
  EXPECT_EQ(s.text(15, 9, 7), "wxyzwQ ");
  EXPECT_EQ(s.status(), "Column: 16");
  EXPECT_EQ(s.text(14, 9, 55), head);
}

TEST(WordWrap, ABlankPastTheMarginPrintsTheLineAndIsDropped) {
  Session s;
  std::string line = letters(55) + " wxyzw";
  s.type(line).type(" ");
  EXPECT_EQ(s.printed(), MARGIN + line + "\r\n");
  EXPECT_EQ(s.row(15), blanks(80));
  EXPECT_EQ(s.status(), "Column: 10");
}

TEST(WordWrap, LinesWithoutABreakPointPrintWhole) {
  struct Case {
    const char* name;
    std::string line;  // columns 10..70
  } cases[] = {
      {"one word across the width", letters(61)},
      {"a blank only in column 11", "x " + letters(59)},
  };
  for (const Case& c : cases) {
    Session s;
    s.type(c.line).type("Z");
    EXPECT_EQ(s.printed(), MARGIN + c.line + "\r\n") << c.name;
    EXPECT_EQ(s.text(15, 9, 2), "Z ") << c.name;
    EXPECT_EQ(s.status(), "Column: 11") << c.name;
  }
}

TEST(WordWrap, ABlankInColumn12IsABreakPoint) {
  Session s;
  std::string word = letters(58);  // columns 13..70
  s.type("xy " + word).type("Z");
  EXPECT_EQ(s.printed(), MARGIN + "xy\r\n");
  EXPECT_EQ(s.text(15, 9, 60), word + "Z ");
}

TEST(History, ThirteenLinesKeepTheLastTwelve) {
  Session s;
  for (int i = 1; i <= 13; ++i) s.type("line " + std::to_string(i)).key(ENTER);
  EXPECT_EQ(s.text(3, 9, 7), "line 2 ");
  EXPECT_EQ(s.text(14, 9, 7), "line 13");
  // A redraw (the exit question answered no) shows the same history from the ring.
  s.key(F9).type("n");
  EXPECT_EQ(s.text(3, 9, 7), "line 2 ");
}

TEST(CharacterMode, TheMarginIsLaidBeforeTheFirstCharacterOnly) {
  Session s({.printer_type = 'L'});
  s.key(F3).type("ab");
  EXPECT_EQ(s.printed(), MARGIN + "ab");
  EXPECT_EQ(state.printer.head_column, 11);
  s.key(ENTER);
  EXPECT_EQ(s.printed(), MARGIN + "ab\r\n");
  EXPECT_EQ(s.text(14, 9, 2), "ab");
}

TEST(CharacterMode, DotMatrixBringsTheHeadBackAfterEveryCharacter) {
  Session s;  // dot matrix is the printer kind a fresh copy carries
  s.key(F3).type("a");
  std::string expected;
  for (int head = 0; head < 9; ++head) expected += " \r" + blanks(head + 1);
  expected += "a\r" + blanks(10);
  EXPECT_EQ(s.printed(), expected);
  EXPECT_EQ(state.printer.head_column, 10);
  s.key(BACKSPACE);  // a backspace goes alone
  EXPECT_EQ(s.printed(), expected + "\b");
  EXPECT_EQ(state.printer.head_column, 9);
}

TEST(CharacterMode, TypingPastTheMarginIsRefused) {
  Session s({.printer_type = 'L'});
  s.key(F3).type(letters(61));
  std::string before = s.printed();
  s.type("x");
  EXPECT_EQ(s.text(20, 15, 50), "Right Margin Limit.  Press ENTER or Change Margin.");
  EXPECT_EQ(s.printed(), before);
  EXPECT_EQ(s.status(), "Column: 71");
  EXPECT_EQ(s.cursor_column(), 69);
  s.key(ENTER);
  EXPECT_EQ(s.row(20), blanks(80));
  EXPECT_EQ(s.printed(), before + "\r\n");
}

TEST(CharacterMode, EnterSendsOnlyTheLineEnd) {
  Session s({.printer_type = 'L'});
  s.key(F3).type("ab").keys({LEFT, LEFT}).key(ENTER);
  EXPECT_EQ(s.printed(), MARGIN + "ab\b\b\r\n");
  EXPECT_EQ(s.text(14, 9, 2), "ab");
}

TEST(TypedControlCodes, GoIntoTheLineAndToThePaper) {
  Session s({.printer_type = 'L'});
  s.key(ESC).key(plain(12)).key(plain(3));
  EXPECT_EQ(s.cell(15, 9), 27);
  EXPECT_EQ(s.status(), "Column: 13");
  s.key(ENTER);
  EXPECT_EQ(s.printed(), MARGIN + "\x1b\x0c\x03\r\n");
}

TEST(TypedControlCodes, ShowAsGlyphsAndLeaveTheOtherRowsAlone) {
  Session s;
  std::string status = s.row(18);
  s.type("ab").keys({plain(10), plain(10), plain(7)}).type("cd").key(HOME).key(INS).type("x");
  EXPECT_EQ(s.text(15, 9, 8), std::string("xab\n\n\acd"));
  EXPECT_EQ(s.row(16), std::string(80, ' '));
  EXPECT_EQ(s.text(18, 0, 10), "Column: 11");
  EXPECT_EQ(s.text(18, 17, 15), "Mode: Line     ");
  EXPECT_EQ(s.tones(), 0);  // a bell in the line is shown, not sounded, when it is redrawn
  s.key(ENTER);
  EXPECT_EQ(s.text(14, 9, 1), "x");  // split at the cursor: the rest is the new line
  EXPECT_EQ(s.text(15, 9, 7), std::string("ab\n\n\acd"));
}
