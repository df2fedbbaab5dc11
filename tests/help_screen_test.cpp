// F1: the help screen of the typing screen and its ways out.
#include "instructions/help_screen.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "screen_check.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

TEST(HelpScreen, ShowsItsTableWithTheCursorHidden) {
  Session s;
  s.key(F1);
  expect_screen_is_table(s, help_items);
  // The eight function keys, one a row, each with its name and what it does.
  for (int row = 5; row <= 12; ++row) {
    const char name[] = {'F', static_cast<char>('0' + row - 3), 0};
    EXPECT_EQ(s.text(row, 4, 2), name) << row;
    EXPECT_EQ(s.attr(row, 4), 112) << row;
    EXPECT_NE(s.text(row, 7, 1), " ") << row;
    EXPECT_NE(s.text(row, 25, 1), " ") << row;
  }
  EXPECT_EQ(s.text(1, 30, 18), "TYPING SCREEN HELP");
  EXPECT_EQ(s.text(12, 4, 14), "F9 Exit to DOS");
  EXPECT_EQ(s.text(23, 53, 27), "F10 Return to Typing Screen");  // ends on the last column
  EXPECT_EQ(s.attr(23, 53), 112);
  EXPECT_TRUE(s.cursor_hidden());
  EXPECT_EQ(s.tones(), 0);
}

TEST(HelpScreen, F10AndEscReturnToTypingAsItWas) {
  for (Keystroke way_out : {F10, ESC}) {
    Session s;
    s.type("abc").key(F1).key(way_out);
    EXPECT_EQ(s.text(1, 26, 28), "THE RIBBONETTE TYPING SCREEN");
    EXPECT_EQ(s.text(15, 9, 3), "abc");
    EXPECT_EQ(s.status(), "Column: 13");
    EXPECT_EQ(s.text(18, 23, 9), "Line     ");
    EXPECT_EQ(s.cursor_row(), 15);
    EXPECT_EQ(s.cursor_column(), 12);
    EXPECT_FALSE(s.cursor_hidden());
    EXPECT_EQ(s.tones(), 0);
    s.type("d");  // typing goes on where it stopped
    EXPECT_EQ(s.text(15, 9, 4), "abcd");
  }
}

TEST(HelpScreen, EveryOtherKeyBeepsAndTheScreenStays) {
  Session s;
  s.key(F1);
  std::string help = s.screen();
  s.keys({F1, F3, F4, F5, F6, F7, F8, F9, ENTER, plain('y'), UP, PGDN, HOME, TAB});
  EXPECT_EQ(s.tones(), 14);
  EXPECT_EQ(s.screen(), help);
  EXPECT_TRUE(s.cursor_hidden());
}

TEST(HelpScreen, F2LeadsToTheInstructionsWhichReturnToTyping) {
  Session s;
  s.key(F1).key(F2);
  EXPECT_EQ(s.text(0, 26, 27), "THE RIBBONETTE INSTRUCTIONS");
  s.key(ESC);
  EXPECT_EQ(s.text(1, 26, 28), "THE RIBBONETTE TYPING SCREEN");
  EXPECT_EQ(s.tones(), 0);
  s.key(F10);  // F10 beeps on the typing screen, where the help screen would have taken it
  EXPECT_EQ(s.tones(), 1);
  EXPECT_EQ(s.text(1, 26, 28), "THE RIBBONETTE TYPING SCREEN");
}

TEST(HelpScreen, InsertModeShowsAgainAfterTheFullScreens) {
  for (std::initializer_list<Keystroke> visit :
       {std::initializer_list<Keystroke>{F1, ESC}, {F1, F2, F10}, {F2, ESC}}) {
    Session s;
    s.type("ab").key(INS).keys(visit);
    EXPECT_EQ(s.text(18, 71, 9), "Inserting");
    EXPECT_EQ(s.attr(18, 71), 112);
    EXPECT_TRUE(s.cursor_block());
    EXPECT_EQ(s.cursor_row(), 15);
    EXPECT_EQ(s.cursor_column(), 11);
  }
}
