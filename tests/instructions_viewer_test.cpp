// The instructions viewer: paging, chapter and page-number entry, its help screen and the
// ways back to typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {

// The page the screen shows: 0 for the contents, 1..12, or -1 for anything else.
int shown_page(Session& s) {
  if (s.text(0, 26, 27) == "THE RIBBONETTE INSTRUCTIONS") return 0;
  if (s.text(0, 29, 19) != "Instructions - Page") return -1;
  // The title fills columns 29..47 and a blank follows, so the number starts at column 49. stoi
  // stops at the first character that is not a digit, so "7 " gives 7 and "12" gives 12; it throws
  // when no digit is there.
  return std::stoi(s.text(0, 49, 2));
}

// One plain keystroke for each character, so "12\r" becomes three keys with ENTER last. The text
// ends at its first zero byte.
std::vector<Keystroke> typed(const char* text) {
  std::vector<Keystroke> out;
  for (const char* c = text; *c != 0; ++c) out.push_back(plain(static_cast<std::uint8_t>(*c)));
  return out;
}

// Vectors have no + of their own. The left operand is taken by value, so it can be extended and
// returned without touching the caller's keys.
std::vector<Keystroke> operator+(std::vector<Keystroke> a, const std::vector<Keystroke>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ViewerCase {
  const char* name;
  std::vector<Keystroke> keys;  // typed after F2
  int page;                     // the page shown afterwards
  // Counted from the start of the session, so a 0 also requires that F2 itself was silent.
  int tones;
};

}  // namespace

TEST(InstructionsViewer, KeysAndThePageTheyEndOn) {
  // An entry takes effect only at ENTER, but a bad one ends as soon as it is known: "13" beeps at
  // its second digit. After two good digits another key drops the entry silently, while after a
  // single digit or letter it beeps once. The key that ends an entry is used up: PgDn after "11"
  // leaves the contents on screen, and ESC does not leave the viewer.
  const ViewerCase cases[] = {
      {"opens on the contents", {}, 0, 0},
      {"PgUp on the contents", {PGUP}, 0, 1},
      {"PgDn on the contents", {PGDN}, 1, 0},
      {"PgUp on page 1", {PGDN, PGUP}, 0, 0},
      {"End", {END}, 12, 0},
      {"PgDn on page 12", {END, PGDN}, 12, 1},
      {"PgUp from page 12", {END, PGUP}, 11, 0},
      {"Home", {END, HOME}, 0, 0},
      {"1 ENTER", typed("1\r"), 1, 0},
      {"9 ENTER", typed("9\r"), 9, 0},
      {"1 2 ENTER", typed("12\r"), 12, 0},
      {"1 0 ENTER", typed("10\r"), 10, 0},
      {"1 3", typed("13"), 0, 1},
      {"2 0", typed("20"), 0, 1},
      {"0", typed("0"), 0, 1},
      {"1 0 then a letter is silent", typed("10x"), 0, 0},
      {"1 0 then ESC is silent and stays", typed("10") + std::vector{ESC}, 0, 0},
      {"1 1 then PgDn is silent", typed("11") + std::vector{PGDN}, 0, 0},
      {"1 then F10 beeps and stays", typed("1") + std::vector{F10}, 0, 1},
      {"1 then ESC beeps and stays", typed("1") + std::vector{ESC}, 0, 1},
      {"1 then a letter", typed("1a"), 0, 1},
      {"a number from another page", std::vector{END} + typed("5\r"), 5, 0},
      {"a number, then PgDn", typed("5\r") + std::vector{PGDN}, 6, 0},
      {"e ENTER", typed("e\r"), 11, 0},
      {"F ENTER", typed("F\r"), 11, 0},
      {"a ENTER", typed("a\r"), 1, 0},
      {"B ENTER", typed("B\r"), 1, 0},
      {"c ENTER", typed("c\r"), 3, 0},
      {"D ENTER", typed("D\r"), 4, 0},
      {"G", typed("G"), 0, 1},
      {"C then X", typed("CX"), 0, 1},
      {"C then PgDn", typed("C") + std::vector{PGDN}, 0, 1},
      {"ENTER alone", typed("\r"), 0, 1},
      {"other keys", {F2, F4, F9, UP, LEFT, INS, SHIFT_TAB}, 0, 7},
      {"punctuation", typed(".:"), 0, 2},
  };
  for (const ViewerCase& c : cases) {
    Session s;
    s.key(F2);
    for (Keystroke k : c.keys) s.key(k);
    EXPECT_EQ(shown_page(s), c.page) << c.name;
    EXPECT_EQ(s.tones(), c.tones) << c.name;
    s.machine();
    // The recorded page must agree with the drawn one. A page drawn without being recorded would
    // pass the screen check and fail here.
    EXPECT_EQ(state.dialogs.current_page, c.page) << c.name;
  }
}

TEST(InstructionsViewer, HomeAndEndRedrawThePageShown) {
  Session s;
  s.key(F2).key(F1).key(F10);  // back on the contents
  // A mark written straight into video memory, behind the program's back. The contents are already
  // showing, so it can vanish only if HOME draws them again instead of doing nothing.
  s.machine().video.cells[3][0] = {'#', 7};
  s.key(HOME);
  EXPECT_EQ(s.cell(3, 0), ' ');
  EXPECT_EQ(shown_page(s), 0);
}

TEST(InstructionsViewer, EscAndF10LeaveToTypingAsItWas) {
  for (Keystroke way_out : {ESC, F10}) {
    Session s;
    s.type("ab").key(F3).type("c");  // Character mode, the line partly on paper
    // Taken before F2, so the last check proves that the visit to the viewer sent nothing to the
    // printer.
    std::string printed = s.printed();
    s.key(F2).key(END).key(way_out);
    EXPECT_EQ(s.text(1, 26, 28), "THE RIBBONETTE TYPING SCREEN");
    EXPECT_EQ(s.text(15, 9, 3), "abc");
    // Three characters from the left margin at 10 put the cursor at column 13. The status counts
    // columns from 1 and cursor_column() from 0, hence 12 below.
    EXPECT_EQ(s.status(), "Column: 13");
    EXPECT_EQ(s.text(18, 23, 9), "Character");
    EXPECT_EQ(s.cursor_column(), 12);
    EXPECT_FALSE(s.cursor_hidden());
    EXPECT_EQ(s.tones(), 0);
    EXPECT_EQ(s.printed(), printed);
  }
}

TEST(InstructionsViewer, HelpScreenWaysOut) {
  {
    Session s;
    s.key(F2).type("7\r").key(F1);
    EXPECT_EQ(s.text(1, 27, 24), "Instructions Help Screen");
    s.keys({ENTER, PGDN, F1, F3, plain('a')});  // all beep, the help screen stays
    EXPECT_EQ(s.tones(), 5);
    EXPECT_EQ(s.text(1, 27, 24), "Instructions Help Screen");
    s.key(F10);
    // F10 steps back one level, to the page F1 was pressed on; ESC, in the second block, skips the
    // viewer and goes straight to typing.
    EXPECT_EQ(shown_page(s), 7);
    s.key(PGDN);  // the viewer goes on from the same page
    EXPECT_EQ(shown_page(s), 8);
  }
  {
    Session s;
    s.key(F2).type("7\r").key(F1).key(ESC);
    EXPECT_EQ(s.text(1, 26, 28), "THE RIBBONETTE TYPING SCREEN");
    EXPECT_FALSE(s.cursor_hidden());
  }
}

TEST(InstructionsViewer, EveryOpeningStartsOnTheContents) {
  Session s;
  // Page 8 is left open on purpose: a page number kept over from the last visit would show up at
  // the second F2.
  s.key(F2).type("8\r").key(ESC).key(F2);
  EXPECT_EQ(shown_page(s), 0);
  s.key(F10).key(F1).key(F2);  // also from the help screen
  EXPECT_EQ(shown_page(s), 0);
  EXPECT_TRUE(s.cursor_hidden());
}
