// The typing screen as it appears at start, the ruler, the status line and the margin bell.
#include <gtest/gtest.h>

#include "base/program_state.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

// Rows and columns passed to the session count from 0, while the status line counts columns from
// 1, so cursor column 9 and "Column: 10" are the same place.
TEST(TypingScreen, StartScreenCellForCell) {
  Session s;
  EXPECT_EQ(s.row(0), std::string(80, ' '));
  EXPECT_EQ(s.text(1, 26, 28), "THE RIBBONETTE TYPING SCREEN");
  EXPECT_EQ(s.row(2), std::string(80, '\xC4'));
  EXPECT_EQ(s.row(15), std::string(80, ' '));
  EXPECT_EQ(s.status(), "Column: 10");
  EXPECT_EQ(s.text(18, 17, 15), "Mode: Line     ");
  // The count includes the cursor's own column: from 10 through the right margin at 70 is 61.
  EXPECT_EQ(s.text(18, 40, 20), "Spaces Remaining: 61");
  EXPECT_EQ(s.text(22, 0, 2), "F1");
  // 112 is 0x70, reverse video, for the key's name; 7 is the normal attribute of the wording after
  // it.
  EXPECT_EQ(s.attr(22, 0), 112);
  EXPECT_EQ(s.attr(22, 3), 7);
  EXPECT_EQ(s.text(24, 61, 14), "F9 Exit to DOS");
  EXPECT_EQ(s.text(20, 15, 9), "New here?");
  EXPECT_EQ(s.cursor_row(), 15);
  EXPECT_EQ(s.cursor_column(), 9);
  EXPECT_EQ(s.tones(), 0);
}

// Cell n of the ruler is column n + 1, so the tens digits 2 and 8 stand in cells 19 and 79, and
// the left bracket takes cell 9, column 10.
TEST(TypingScreen, RulerMarksBracketsAndTab) {
  Session s;
  std::string ruler = s.row(17);
  EXPECT_EQ(ruler.substr(0, 4), "\xC1\xC1\xC1\xC1");
  EXPECT_EQ(ruler[4], '\xC5');
  EXPECT_EQ(ruler[9], '[');
  EXPECT_EQ(ruler[14], 'T');
  EXPECT_EQ(ruler[19], '2');
  EXPECT_EQ(ruler[69], ']');
  EXPECT_EQ(ruler[79], '8');
  EXPECT_EQ(s.attr(17, 9), 112);  // the marker on the left bracket
  EXPECT_EQ(s.attr(17, 10), 7);
}

TEST(TypingScreen, FirstKeyClearsTheNoticeAndStillActs) {
  Session s;
  s.type("a");
  EXPECT_EQ(s.row(20), std::string(80, ' '));
  EXPECT_EQ(s.text(15, 9, 1), "a");
  EXPECT_EQ(s.status(), "Column: 11");
}

namespace {

// Everything the user can see or get from the program: every cell and its attribute, the
// cursor and its shape, and the paper.
struct Seen {
  std::string cells;
  std::string attributes;
  int cursor_row;
  int cursor_column;
  bool cursor_hidden;
  bool cursor_block;
  std::string paper;
};

// Attributes are gathered row by row, 25 x 80, so one string comparison covers them all. Tones
// stay out, since the beep is the one change expected.
Seen seen(Session& s) {
  Seen now{s.screen(),       "",         s.cursor_row(), s.cursor_column(), s.cursor_hidden(),
           s.cursor_block(), s.printed()};
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) now.attributes.push_back(static_cast<char>(s.attr(r, c)));
  return now;
}

}  // namespace

TEST(TypingScreen, UnboundKeysBeepAndChangeNothing) {
  struct Mode {
    const char* name;
    std::initializer_list<Keystroke> setup;  // after "hello": the mode and the cursor
  } modes[] = {
      {"Line, insert on, cursor inside the text", {LEFT, LEFT, INS}},
      {"Character", {F3}},
  };
  const Keystroke unbound[] = {
      UP, DOWN, PGUP, PGDN, F10, extended(0x1E) /* Alt-A */, extended(0x85) /* F11 */};
  for (const Mode& mode : modes) {
    for (Keystroke k : unbound) {
      Session s;
      // Typing first also clears the start notice, which would otherwise vanish at the tested key
      // and count as a change.
      s.type("hello").keys(mode.setup);
      Seen before = seen(s);
      // Taken after the setup, so only a tone from the tested key counts.
      int tones = s.tones();
      s.key(k);
      Seen after = seen(s);
      std::string what = std::string(mode.name) + ", scan " + std::to_string(k.scan);
      EXPECT_EQ(s.tones(), tones + 1) << what;
      EXPECT_EQ(after.cells, before.cells) << what;
      EXPECT_EQ(after.attributes, before.attributes) << what;
      EXPECT_EQ(after.cursor_row, before.cursor_row) << what;
      EXPECT_EQ(after.cursor_column, before.cursor_column) << what;
      EXPECT_EQ(after.cursor_hidden, before.cursor_hidden) << what;
      EXPECT_EQ(after.cursor_block, before.cursor_block) << what;
      EXPECT_EQ(after.paper, before.paper) << what;
    }
  }
}

TEST(TypingScreen, MarginBellRingsOnlyMovingRightOntoColumn61) {
  Session s;
  s.type(std::string(50, 'a'));  // column 60
  EXPECT_EQ(s.tones(), 0);
  s.type("b");  // onto 61
  EXPECT_EQ(s.tones(), 1);
  // Columns 61 through 70 leave 10 spaces; the number starts at cell 58, after the 18 characters
  // of its label at 40.
  EXPECT_EQ(s.text(18, 58, 2), "10");
  s.type("c").key(LEFT);  // 62 back to 61
  EXPECT_EQ(s.tones(), 1);
}

TEST(TypingScreen, ExitQuestionAnswers) {
  {
    Session s;
    s.type("ab").key(F9);
    EXPECT_EQ(s.text(21, 29, 19), "EXIT TO DOS (Y/N)? ");
    // The question's 19 characters start at cell 29, so the cursor rests on its trailing space, 29
    // + 18.
    EXPECT_EQ(s.cursor_column(), 47);
    s.type("n");
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.text(22, 0, 2), "F1");
    EXPECT_EQ(s.status(), "Column: 12");
    EXPECT_EQ(s.text(15, 9, 2), "ab");
  }
  {
    Session s;
    s.key(F9).key(plain('Y'));
    EXPECT_TRUE(s.ended());
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.printed(), "");
  }
  {
    Session s;
    s.type("hi").key(F9).type("y");
    EXPECT_EQ(s.exit_code(), 0);
    // Leaving prints the line still being typed, with nine spaces for the left margin and a line
    // end.
    EXPECT_EQ(s.printed(), "         hi\r\n");
  }
}
