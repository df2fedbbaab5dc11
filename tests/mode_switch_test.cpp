// F3: switching modes hands the line over between the two ways of printing.
#include <gtest/gtest.h>

#include "base/program_state.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {
const std::string MARGIN(9, ' ');
}

TEST(ModeSwitch, EmptyLineOnlyChangesTheLabel) {
  Session s;
  s.key(F3);
  EXPECT_EQ(s.text(18, 23, 9), "Character");
  EXPECT_EQ(s.printed(), "");
  s.key(F3);
  EXPECT_EQ(s.text(18, 23, 9), "Line     ");
  EXPECT_EQ(s.printed(), "");
}

TEST(ModeSwitch, LineToCharacterParksTheHeadUnderTheCursor) {
  struct Case {
    int lefts;           // cursor moves back from column 15
    std::string tail;    // sent after the text
    const char* column;  // where the cursor ends
  } cases[] = {
      {0, "\b ", "Column: 15"},  // after the text
      {3, "\b ", "Column: 15"},  // inside the text: moved after it
      {1, "\b", "Column: 14"},   // on the last character: overstrike it
  };
  for (const Case& c : cases) {
    Session s({.printer_type = 'L'});
    s.type("hello");
    for (int i = 0; i < c.lefts; ++i) s.key(LEFT);
    s.key(F3);
    EXPECT_EQ(s.printed(), MARGIN + "hello" + c.tail) << c.lefts;
    EXPECT_EQ(s.status(), c.column) << c.lefts;
    EXPECT_EQ(s.text(15, 9, 5), "hello") << c.lefts;
    s.type("!");
    EXPECT_EQ(s.printed(), MARGIN + "hello" + c.tail + "!") << c.lefts;
  }
}

TEST(ModeSwitch, InsertIsSwitchedOffFirst) {
  Session s;
  s.type("ab").key(INS).key(F3).settle();
  EXPECT_FALSE(state.typing.insert_on);
  EXPECT_EQ(s.text(18, 71, 9), "         ");
  EXPECT_FALSE(s.cursor_block());
  EXPECT_EQ(s.text(18, 23, 9), "Character");
}

TEST(ModeSwitch, CharacterToLineEndsThePaperLine) {
  Session s({.printer_type = 'L'});
  s.key(F3).type("hi").key(F3);
  EXPECT_EQ(s.printed(), MARGIN + "hi\r\n");
  EXPECT_EQ(s.text(14, 9, 2), "hi");
  EXPECT_EQ(s.status(), "Column: 10");
  EXPECT_EQ(s.text(18, 23, 9), "Line     ");
}

TEST(ModeSwitch, AnOpenPaperLineIsContinuedInLineMode) {
  Session s({.printer_type = 'L'});
  s.key(F3).key(TAB).key(F3).settle();  // the head stands at column 15, nothing typed
  EXPECT_EQ(state.printer.head_column, 14);
  s.type("x").key(ENTER);
  EXPECT_EQ(s.printed(), MARGIN + "     " + "x\r\n");
}
