// F4: the margins dialog, its keys and checks, and what the new margins do to typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {

const std::string LEFT_OVER_79 = "Left Margin Can Not Exceed 79 Characters.";
const std::string RIGHT_NOT_GREATER =
    "Right Margin Must Be Greater Than Left Margin.  Please Reenter.";
const std::string RIGHT_OVER_80 = "Right Margin Can Not Exceed 80 Characters.  Please Reenter.";
const std::string LEFT_NOT_ABOVE_ZERO = "Left Margin Must Be Greater Than Zero.  Please Reenter.";

// Row 20 as a centred message with the rest of the row blank.
std::string centred(const std::string& text) {
  int lead = (80 - static_cast<int>(text.size())) / 2;
  std::string row(80, ' ');
  row.replace(lead, text.size(), text);
  return row;
}

// Sets both margins through the dialog, the way a user does.
void set_margins(Session& s, const char* left, const char* right) {
  s.key(F4).type(left).key(ENTER).type(right).key(ENTER);
}

}  // namespace

TEST(MarginsDialog, OpensOnTheLowerRows) {
  Session s;
  s.type("abc").key(F4);
  EXPECT_EQ(s.row(18), std::string(80, ' '));
  EXPECT_EQ(s.row(24), std::string(80, ' '));
  EXPECT_EQ(s.text(22, 31, 16), "LEFT  MARGIN: 10");
  EXPECT_EQ(s.text(23, 31, 16), "RIGHT MARGIN: 70");
  EXPECT_EQ(s.attr(22, 31), 112);
  EXPECT_EQ(s.attr(22, 43), 112);
  EXPECT_EQ(s.attr(22, 45), 7);
  EXPECT_EQ(s.cursor_row(), 22);
  EXPECT_EQ(s.cursor_column(), 45);
  // The ruler still shows the old brackets while the dialog is open.
  EXPECT_EQ(s.cell(17, 9), '[');
  EXPECT_EQ(s.cell(17, 69), ']');
  EXPECT_EQ(s.text(15, 9, 3), "abc");
}

struct CheckCase {
  const char* name;
  std::vector<Keystroke> keys;  // after F4
  std::string message;          // row 20, empty when the check passed
  int cursor_row;               // where the dialog stands afterwards
};

TEST(MarginsDialog, ChecksRefuseBadMarginsInOrder) {
  auto k = [](const char* text) {
    std::vector<Keystroke> out;
    for (const char* c = text; *c; ++c) out.push_back(plain(static_cast<std::uint8_t>(*c)));
    return out;
  };
  auto cat = [](std::vector<Keystroke> a, std::vector<Keystroke> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Keystroke> enter{ENTER}, tab{TAB}, shift_tab{SHIFT_TAB}, f10{F10};
  const CheckCase cases[] = {
      {"left 00", cat(k("00"), enter), LEFT_NOT_ABOVE_ZERO, 22},
      {"left 85", cat(k("85"), enter), LEFT_OVER_79, 22},
      {"left 85 by tab", cat(k("85"), tab), LEFT_OVER_79, 22},
      {"left 99 by F10", cat(k("99"), f10), LEFT_OVER_79, 22},
      {"left 79 passes", cat(k("79"), enter), "", 23},
      {"right equal to left", cat(cat(k("70"), enter), cat(k("70"), enter)), RIGHT_NOT_GREATER, 23},
      {"right below left", cat(cat(k("79"), enter), cat(k("78"), f10)), RIGHT_NOT_GREATER, 23},
      {"right 81", cat(cat(k("10"), enter), cat(k("81"), enter)), RIGHT_OVER_80, 23},
      {"right 99 shift-tab", cat(cat(k("10"), enter), cat(k("99"), shift_tab)), RIGHT_OVER_80, 23},
      {"right 99 tab", cat(cat(k("10"), enter), cat(k("99"), tab)), RIGHT_OVER_80, 23},
      // Going back does not test the order of the margins.
      {"right 05 shift-tab", cat(cat(k("10"), enter), cat(k("05"), shift_tab)), "", 22},
      {"right 05 tab", cat(cat(k("10"), enter), cat(k("05"), tab)), "", 22},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.key(F4);
    for (Keystroke key : c.keys) s.key(key);
    int tones = static_cast<int>(!c.message.empty());
    EXPECT_EQ(s.row(20), c.message.empty() ? std::string(80, ' ') : centred(c.message));
    EXPECT_EQ(s.tones(), tones);
    EXPECT_EQ(s.cursor_row(), c.cursor_row);
    EXPECT_EQ(s.cursor_column(), 45);  // always the first digit after a check
    // The dialog is still open: the labels are there.
    EXPECT_EQ(s.text(23, 31, 13), "RIGHT MARGIN:");
  }
}

TEST(MarginsDialog, TheNextKeyRemovesTheMessageAndActs) {
  Session s;
  s.key(F4).type("00").key(ENTER).type("2");
  EXPECT_EQ(s.row(20), std::string(80, ' '));
  EXPECT_EQ(s.text(22, 45, 2), "20");
  EXPECT_EQ(s.cursor_column(), 46);
}

TEST(MarginsDialog, DigitPositionKeys) {
  Session s;
  s.key(F4).type("7");  // from "10": only the first digit changes
  EXPECT_EQ(s.text(22, 45, 2), "70");
  EXPECT_EQ(s.cursor_column(), 46);
  s.key(BACKSPACE);  // back without erasing
  EXPECT_EQ(s.text(22, 45, 2), "70");
  EXPECT_EQ(s.cursor_column(), 45);
  EXPECT_EQ(s.tones(), 0);
  s.key(BACKSPACE).key(LEFT);  // nothing left of the first digit
  EXPECT_EQ(s.tones(), 2);
  s.key(SPACE);  // a space on the first digit is a 0
  EXPECT_EQ(s.text(22, 45, 2), "00");
  EXPECT_EQ(s.cursor_column(), 46);
  s.key(SPACE).key(RIGHT);  // nothing right of the second digit
  EXPECT_EQ(s.tones(), 4);
  EXPECT_EQ(s.text(22, 45, 2), "00");
  s.key(LEFT).key(RIGHT);
  EXPECT_EQ(s.cursor_column(), 46);
  EXPECT_EQ(s.tones(), 4);
  s.type("5");
  EXPECT_EQ(s.text(22, 45, 2), "05");
  s.keys({plain('a'), UP, F4, SHIFT_TAB});  // meaningless here; Shift-Tab in the left field too
  EXPECT_EQ(s.tones(), 8);
  EXPECT_EQ(s.text(22, 45, 2), "05");
  EXPECT_EQ(s.cursor_row(), 22);
}

TEST(MarginsDialog, EscapeRestoresMarginsAndFields) {
  Session s;
  s.key(F4).type("25").key(ENTER).type("99").key(ENTER).key(ESC);
  s.settle();
  EXPECT_EQ(state.margins.left_margin, 10);
  EXPECT_EQ(state.margins.right_margin, 70);
  EXPECT_EQ(s.text(22, 0, 2), "F1");  // the typing screen's lower rows are back
  EXPECT_EQ(s.cell(17, 9), '[');
  EXPECT_EQ(s.cell(17, 24), 0xC5);
  s.key(F4);
  EXPECT_EQ(s.text(22, 45, 2), "10");
  EXPECT_EQ(s.text(23, 45, 2), "70");
}

TEST(MarginsDialog, AcceptedMarginsMoveTheBrackets) {
  Session s;
  set_margins(s, "20", "60");
  s.settle();
  EXPECT_EQ(state.margins.left_margin, 20);
  EXPECT_EQ(state.margins.right_margin, 60);
  std::string ruler = s.row(17);
  EXPECT_EQ(ruler[9], '1');
  EXPECT_EQ(ruler[69], '7');
  EXPECT_EQ(ruler[19], '[');
  EXPECT_EQ(ruler[59], ']');
  EXPECT_EQ(s.status(), "Column: 20");
  EXPECT_EQ(s.text(18, 40, 20), "Spaces Remaining: 41");
  EXPECT_EQ(s.text(18, 17, 15), "Mode: Line     ");
  EXPECT_EQ(s.text(24, 61, 14), "F9 Exit to DOS");
  EXPECT_EQ(s.row(22).substr(31, 16), " F4 Set Margins ");
  // The fields keep the digits for the next time.
  s.key(F4);
  EXPECT_EQ(s.text(22, 45, 2), "20");
  EXPECT_EQ(s.text(23, 45, 2), "60");
}

TEST(MarginsDialog, TabStopUnderABracketSurvives) {
  Session s;
  set_margins(s, "15", "70");  // the bracket covers the tab stop at 15
  EXPECT_EQ(s.cell(17, 14), '[');
  set_margins(s, "12", "70");
  EXPECT_EQ(s.cell(17, 14), 'T');
  EXPECT_EQ(s.cell(17, 11), '[');
  s.key(HOME).key(TAB);  // the tab stop still works
  EXPECT_EQ(s.status(), "Column: 15");
}

TEST(MarginsDialog, CursorPulledInsideTheNewMargins) {
  {
    // Cursor at 60, new right margin 50: the line is finished on paper.
    Session s;
    s.type(std::string(50, 'x'));
    set_margins(s, "10", "50");
    EXPECT_EQ(s.printed(), std::string(9, ' ') + std::string(50, 'x') + "\r\n");
    EXPECT_EQ(s.status(), "Column: 10");
    EXPECT_EQ(s.row(15), std::string(80, ' '));
  }
  {
    // Cursor at 5, new left margin 12: the column follows, the text stays.
    Session s;
    set_margins(s, "01", "70");
    s.key(HOME).type("abcd");
    set_margins(s, "12", "70");
    EXPECT_EQ(s.status(), "Column: 12");
    EXPECT_EQ(s.text(15, 0, 4), "abcd");
    EXPECT_EQ(s.printed(), "");
  }
  {
    // Text beyond the new right margin with the cursor inside stays untouched.
    Session s;
    s.type(std::string(40, 'y')).key(HOME);
    set_margins(s, "10", "30");
    EXPECT_EQ(s.printed(), "");
    EXPECT_EQ(s.text(15, 9, 40), std::string(40, 'y'));
    EXPECT_EQ(s.status(), "Column: 10");
  }
}

TEST(MarginsDialog, CursorBehindTheRightMarginFinishesTheLine) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "same margins");
    Session s;
    s.type(std::string(61, 'z'));  // columns 10..70, cursor at 71
    EXPECT_EQ(s.status(), "Column: 71");
    if (escape)
      s.key(F4).key(ESC);
    else
      set_margins(s, "10", "70");
    EXPECT_EQ(s.printed(), std::string(9, ' ') + std::string(61, 'z') + "\r\n");
    EXPECT_EQ(s.status(), "Column: 10");
    EXPECT_EQ(s.text(14, 9, 61), std::string(61, 'z'));
  }
}

TEST(MarginsDialog, TypingUsesTheNewMargins) {
  Session s;
  set_margins(s, "05", "40");
  EXPECT_EQ(s.status(), "Column: 10");  // inside the new margins, so it stays
  s.key(HOME).type("abc").key(ENTER);
  EXPECT_EQ(s.printed(), "    abc\r\n");
  int before = s.tones();
  s.type(std::string(25, 'a'));  // columns 5..29
  EXPECT_EQ(s.tones(), before);
  s.type("b");  // onto 31 = 40 - 9: the bell
  EXPECT_EQ(s.status(), "Column: 31");
  EXPECT_EQ(s.tones(), before + 1);
  s.type(" cdefghijk");  // the word ends on the margin, column 40
  s.type("l");           // past the margin: the last word wraps
  EXPECT_EQ(s.printed(), "    abc\r\n    " + std::string(25, 'a') + "b\r\n");
  EXPECT_EQ(s.text(15, 4, 10), "cdefghijkl");
  EXPECT_EQ(s.status(), "Column: 15");
}
