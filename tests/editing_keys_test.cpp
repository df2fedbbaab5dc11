// The editing keys in both modes: cursor moves, tabs, Backspace, Del, insert, tab stops.
#include <gtest/gtest.h>

#include "base/program_state.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {
// Plays whole typing sessions key by key and checks the status line, the screen cells, the tones
// and the bytes sent to the printer. A session starts in Line mode, where typed text is held back
// from the printer; F3 switches to Character mode, where each key is sent at once, so the same key
// can have a different effect on paper. Columns in the status line count from 1, while text(),
// cell() and attr() count from 0: column 10 is cell 9. These nine blanks are what the printer gets
// before text that starts at the left margin, column 10.
const std::string MARGIN(9, ' ');
}

TEST(CursorMoves, HomeSendsBackspacesOnlyInCharacterMode) {
  {
    Session s;
    s.type("abc").key(HOME);
    EXPECT_EQ(s.status(), "Column: 10");
    EXPECT_EQ(s.printed(), "");
  }
  {
    Session s({.printer_type = 'L'});
    s.key(F3).type("abc").key(HOME);
    EXPECT_EQ(s.status(), "Column: 10");
    // Character mode has already struck the letters, so the print head must be stepped back once
    // for each of the three columns.
    EXPECT_EQ(s.printed(), MARGIN + "abc\b\b\b");
  }
}

TEST(CursorMoves, RefusedMovesBeep) {
  struct Case {
    const char* name;
    std::vector<Keystroke> before;
    Keystroke key;
  } cases[] = {
      {"Left at the left margin", {}, LEFT},
      {"Home at the left margin", {}, HOME},
      {"End on an empty line", {}, END},
      {"End after the text", {plain('a')}, END},
      {"Shift-Tab at the left margin", {}, SHIFT_TAB},
      {"Backspace at the left margin", {}, BACKSPACE},
  };
  for (const Case& c : cases) {
    // A new session for each case keeps the tone count at the one refused key; the keys in
    // `before` must not beep themselves.
    Session s;
    for (Keystroke k : c.before) s.key(k);
    std::string status = s.status();
    s.key(c.key);
    EXPECT_EQ(s.tones(), 1) << c.name;
    EXPECT_EQ(s.status(), status) << c.name;
  }
}

TEST(CursorMoves, RightStopsAtTheRightMargin) {
  Session s;
  s.key(TAB).key(TAB);  // 15, then the right margin
  EXPECT_EQ(s.status(), "Column: 70");
  s.key(RIGHT);
  EXPECT_EQ(s.tones(), 1);  // the tab jumped over the bell column; Right beeps
  EXPECT_EQ(s.status(), "Column: 70");
}

TEST(Tabs, ForwardToTheStopThenTheMarginThenBeep) {
  Session s({.printer_type = 'L'});
  s.key(F3).key(TAB);
  EXPECT_EQ(s.status(), "Column: 15");
  EXPECT_EQ(s.printed(), MARGIN + std::string(5, ' '));
  s.key(TAB);
  EXPECT_EQ(s.status(), "Column: 70");
  EXPECT_EQ(s.tones(), 0);
  s.key(TAB);
  EXPECT_EQ(s.tones(), 1);
  s.key(SHIFT_TAB);
  EXPECT_EQ(s.status(), "Column: 15");
  s.key(SHIFT_TAB);
  EXPECT_EQ(s.status(), "Column: 10");
  // Going out takes 5 blanks to column 15 and 55 more to 70; coming back takes 55 and 5
  // backspaces. The refused Tab sent nothing.
  EXPECT_EQ(s.printed(), MARGIN + std::string(60, ' ') + std::string(60, '\b'));
}

TEST(Tabs, TabJustPastTheRightMarginBeeps) {
  Session s;
  s.key(TAB).key(TAB).type("x");  // typed in the margin column: the cursor stands at 71
  EXPECT_EQ(s.status(), "Column: 71");
  s.key(TAB);
  EXPECT_EQ(s.tones(), 1);
}

TEST(Tabs, TabLeavesTheCellsItPassesAlone) {
  Session s;
  s.type("abcdefgh").key(HOME).key(TAB);
  EXPECT_EQ(s.text(15, 9, 8), "abcdefgh");
  EXPECT_EQ(s.status(), "Column: 15");
}

TEST(Deleting, BackspaceAndDelCloseTheGapInLineMode) {
  Session s;
  s.type("123456").keys({LEFT, LEFT, LEFT});  // on the 4 in column 13
  s.key(BACKSPACE);
  // Backspace removes the 3 left of the cursor and steps to column 12; Del then removes the 4
  // under the cursor and stays there. The trailing blanks in the expected text show that the freed
  // cells are cleared.
  EXPECT_EQ(s.text(15, 9, 6), "12456 ");
  EXPECT_EQ(s.status(), "Column: 12");
  s.key(DEL);
  EXPECT_EQ(s.text(15, 9, 6), "1256  ");
  s.key(END).key(DEL);
  EXPECT_EQ(s.tones(), 0);  // Del after the text does nothing, silently
  EXPECT_EQ(s.text(15, 9, 6), "1256  ");
}

TEST(Deleting, CharacterModeDelBeepsAndBackspaceOnlySteps) {
  Session s({.printer_type = 'L'});
  s.key(F3).type("ab").key(DEL);
  EXPECT_EQ(s.tones(), 1);
  s.key(BACKSPACE);
  // The letters stay on the screen as they do on paper: Backspace moves from column 12 to 11 and
  // sends a single '\b'.
  EXPECT_EQ(s.text(15, 9, 2), "ab");
  EXPECT_EQ(s.status(), "Column: 11");
  EXPECT_EQ(s.printed(), MARGIN + "ab\b");
}

TEST(Overtype, ReplacesTheCharacterUnderTheCursor) {
  Session s({.printer_type = 'L'});
  // Two steps left from column 13 reach the 'a' in column 11; the 'u' replaces it and the cursor
  // moves on to the 't'.
  s.type("cat").keys({LEFT, LEFT}).type("u");
  EXPECT_EQ(s.text(15, 9, 3), "cut");
  EXPECT_EQ(s.status(), "Column: 12");
  s.key(ENTER);
  EXPECT_EQ(s.printed(), MARGIN + "cu\r\n");  // ENTER splits at the cursor
}

TEST(Insert, OpensACellAndShowsTheIndicator) {
  Session s;
  // Four steps left from column 16 stand on the 3 in column 12, so the X goes in before it and the
  // cursor follows to 13.
  s.type("123456").keys({LEFT, LEFT, LEFT, LEFT}).key(INS);
  EXPECT_EQ(s.text(18, 71, 9), "Inserting");
  EXPECT_EQ(s.attr(18, 71), 112);
  EXPECT_TRUE(s.cursor_block());
  s.type("X");
  EXPECT_EQ(s.text(15, 9, 8), "12X3456 ");
  EXPECT_EQ(s.status(), "Column: 13");
  s.key(INS);
  EXPECT_EQ(s.text(18, 71, 9), "         ");
  EXPECT_FALSE(s.cursor_block());
  EXPECT_FALSE(s.cursor_hidden());
}

TEST(Insert, AFullLineRefusesWithTheMarginMessage) {
  Session s;
  // 61 characters fill columns 10 to 70 exactly, so an insertion would push the last one over the
  // right margin. The line and the column must both stay as they were.
  std::string full(61, 'a');
  s.type(full).key(HOME);
  for (int i = 0; i < 30; ++i) s.key(RIGHT);  // column 40
  s.key(INS).type("X");
  EXPECT_EQ(s.text(20, 5, 69),
            "Right Margin Limit.  Delete Characters, Change Margin or Press ENTER.");
  EXPECT_EQ(s.text(15, 9, 61), full);
  EXPECT_EQ(s.status(), "Column: 40");
}

TEST(Insert, OnTheMarginColumnOfAFullLineWraps) {
  Session s;
  std::string head(55, 'a');
  // 55 letters, a blank and five letters also make 61. The Q finds no room, so the last word moves
  // to a new line with the Q behind it; the blank at the break is not printed.
  s.type(head + " wxyzw").key(LEFT).key(INS).type("Q");  // cursor on column 70
  EXPECT_EQ(s.printed(), MARGIN + head + "\r\n");
  EXPECT_EQ(s.text(15, 9, 7), "wxyzwQ ");
}

TEST(Insert, NotValidInCharacterMode) {
  Session s;
  s.key(F3).key(INS);
  EXPECT_EQ(s.text(20, 23, 34), "Insert Not Valid In Character Mode");
  EXPECT_FALSE(state.typing.insert_on);
  EXPECT_EQ(s.cursor_row(), 15);
}

TEST(TabStops, SetAndClear) {
  Session s;
  // Ten letters from column 10 lead to column 20, which is ruler cell 19. Clearing the stop must
  // bring back the ruler's own '2' there. The tone count runs on through the test: one each for a
  // stop set twice, a stop cleared twice and a stop on the bracket.
  s.type("abcdefghij");  // column 20
  s.key(F5);
  EXPECT_EQ(s.cell(17, 19), 'T');
  EXPECT_EQ(s.attr(17, 19), 112);  // the marker stays on it
  s.key(F5);
  EXPECT_EQ(s.tones(), 1);
  s.key(F6);
  EXPECT_EQ(s.cell(17, 19), '2');
  s.key(F6);
  EXPECT_EQ(s.tones(), 2);
  s.key(HOME).key(F5);  // on the bracket
  EXPECT_EQ(s.tones(), 3);
  EXPECT_EQ(s.cell(17, 9), '[');
}

TEST(TabStops, ANewStopIsUsedByTab) {
  Session s;
  // The first Tab stops at 15, the second at the new stop; without it the second would run on to
  // the right margin.
  s.type("abcdefghij").key(F5).key(HOME).key(TAB).key(TAB);
  EXPECT_EQ(s.status(), "Column: 20");
  s.key(SHIFT_TAB);
  EXPECT_EQ(s.status(), "Column: 15");
}
