// F8: the line finished as ENTER does, the history emptied, a form feed.
#include <gtest/gtest.h>

#include "base/program_state.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {
const std::string MARGIN(9, ' ');
const std::string BLANK_ROW(80, ' ');
}  // namespace

TEST(PageFeed, EmptyLineInCharacterMode) {
  Session s;
  s.type("first").key(ENTER).key(F3).key(F8);
  EXPECT_EQ(s.printed(), MARGIN + "first\r\n\r\n\f");
  for (int r = 3; r <= 15; ++r) EXPECT_EQ(s.row(r), BLANK_ROW) << r;
  EXPECT_EQ(s.status(), "Column: 10");
  EXPECT_EQ(state.printer.head_column, 0);
}

TEST(PageFeed, TextAfterTheCursorMovesToTheNewPage) {
  Session s;
  s.type("one two").keys({LEFT, LEFT, LEFT}).key(F8);
  EXPECT_EQ(s.printed(), MARGIN + "one\r\n\f");
  EXPECT_EQ(s.text(15, 9, 4), "two ");
  for (int r = 3; r <= 14; ++r) EXPECT_EQ(s.row(r), BLANK_ROW) << r;
  s.key(F9).type("n");  // a redraw shows the emptied history too
  for (int r = 3; r <= 14; ++r) EXPECT_EQ(s.row(r), BLANK_ROW) << r;
}

TEST(PageFeed, WholeLineInLineMode) {
  Session s;
  s.type("done").key(F8);
  EXPECT_EQ(s.printed(), MARGIN + "done\r\n\f");
  EXPECT_EQ(s.row(15), BLANK_ROW);
}
