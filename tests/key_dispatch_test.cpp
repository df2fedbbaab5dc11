// The typing screen's key table, and a few keys through the main loop.
#include "app/key_dispatch.h"

#include <gtest/gtest.h>

#include <set>

#include "session.h"

using namespace ribbonet;

using namespace keys;

TEST(KeyDispatch, EveryBoundKeyIsBoundOnceToItsOwnOperation) {
  // Keyed by both bytes, since extended keys all have ASCII 0 and differ only in their scan code.
  // insert() reports false in `second` for a duplicate, which fails the check and prints the key.
  std::set<std::pair<std::uint8_t, std::uint8_t>> bound;
  std::set<KeyOperation> operations;
  for (const KeyBinding& binding : typing_keys) {
    const auto key = std::make_pair(binding.key.ascii, binding.key.scan);
    EXPECT_TRUE(bound.insert(key).second) << int(binding.key.ascii) << "/" << int(binding.key.scan);
    EXPECT_TRUE(operations.insert(binding.operation).second) << int(binding.key.scan);
    EXPECT_NE(binding.operation, nullptr);
    // A key is plain (a character, scan code 0) or extended (ASCII 0), as the console gives it.
    EXPECT_TRUE((binding.key.ascii == 0) != (binding.key.scan == 0)) << int(binding.key.scan);
  }
  for (Keystroke bound_key : {ENTER, BACKSPACE, TAB, SHIFT_TAB, F9})
    EXPECT_NE(operation_for(bound_key), nullptr) << int(bound_key.ascii);
  // No operation does not mean no effect: letters, SPACE and ESC still go into the line as
  // characters.
  for (Keystroke unbound : {UP, DOWN, PGUP, PGDN, F10, plain('a'), SPACE, ESC})
    EXPECT_EQ(operation_for(unbound), nullptr) << int(unbound.ascii) << "/" << int(unbound.scan);
}

TEST(KeyDispatch, ExitQuestionOtherAnswersGoBackToTyping) {
  // F9 is among the answers because pressing it twice must not end the program.
  for (Keystroke answer : {plain('n'), ESC, UP, F9}) {
    Session s;
    s.type("abc").key(F3).key(F9).key(answer);
    EXPECT_FALSE(s.ended());
    // The lower rows must be drawn again with the Character mode and the cursor column kept: 10
    // plus three letters is 13.
    EXPECT_EQ(s.row(21), std::string(80, ' '));
    EXPECT_EQ(s.text(24, 61, 2), "F9");
    EXPECT_EQ(s.text(18, 23, 9), "Character");
    EXPECT_EQ(s.status(), "Column: 13");
  }
}

TEST(KeyDispatch, MonochromeAdapterKeepsItsModeAndCursor) {
  Session s({.video_mode = 7});
  s.settle();
  EXPECT_EQ(s.machine().video.mode, 7);
  // Mode 7 has character cells 14 scan lines high, 0..13, so the underline cursor starts at 12 and
  // the insert block must still end at 13.
  EXPECT_EQ(s.machine().video.cursor_start, 12);
  s.key(INS);
  EXPECT_EQ(s.machine().video.cursor_end, 13);
  EXPECT_TRUE(s.cursor_block());
}

TEST(KeyDispatch, AMessageGoesAtTheNextKeyWhichStillActs) {
  Session s;
  s.key(F3).key(INS);
  EXPECT_EQ(s.text(20, 23, 6), "Insert");
  // One key has to do both: clear row 20 and land in the line at column 10, which is cell 9.
  s.type("z");
  EXPECT_EQ(s.row(20), std::string(80, ' '));
  EXPECT_EQ(s.text(15, 9, 1), "z");
}
