// Hostile key streams: the harness the fuzzer runs on, and every session it ever found at fault,
// kept as a small case of its own.
#include <gtest/gtest.h>

#include "base/program_state.h"
#include "fuzz/invariants.h"
#include "fuzz/key_stream.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {

platform::VideoMemory& video() {
  return platform::machine().video;
}

KeyStream stream_of(std::initializer_list<std::uint8_t> bytes) {
  std::vector<std::uint8_t> data(bytes);
  return decode_key_stream(data.data(), data.size());
}

}  // namespace

TEST(KeyStreamHarness, BytesReadAsStartKeysAndRefusals) {
  KeyStream s = stream_of({13, 'a', 0x00, 0x3E, 0xFF, 0xFF, 0xFF, 0x0F, 0x1B, 0x00, 0x00, 0xFF});
  EXPECT_EQ(s.port_code, '1');
  EXPECT_EQ(s.printer_type, 'D');
  EXPECT_EQ(s.video_mode, 2);
  EXPECT_EQ(describe(s), "start 1 D mode 2 | a F4 0xff refuse:0x0f ESC 0x00");
  ASSERT_EQ(s.refusals.size(), 1u);
  EXPECT_EQ(s.refusals[0].key_index, 3u);
}

TEST(KeyStreamHarness, RulesNoticeABrokenStateOrScreen) {
  struct Breakage {
    const char* what;
    void (*apply)();
  } breakages[] = {
      {"left margin 0", [] { state.margins.left_margin = 0; }},
      {"margins crossed", [] { state.margins.right_margin = state.margins.left_margin; }},
      {"column past the margin",
       [] { state.typing.column = static_cast<int16>(state.margins.right_margin + 2); }},
      {"insert in Character mode",
       [] {
         state.typing.typing_mode = TypingMode::Character;
         state.typing.insert_on = true;
       }},
      {"a mode neither Line nor Character",
       [] { state.typing.typing_mode = static_cast<TypingMode>(2); }},
      {"two ports", [] { state.printer.serial_port = 0; }},
      {"no port", [] { state.printer.parallel_port = -1; }},
      {"bracket lost", [] { state.margins.ruler[state.margins.left_margin - 1] = 'T'; }},
      {"digits stale", [] { state.dialogs.left_margin_digits[1] = '5'; }},
      {"history slot twice", [] { state.typing.history_order[3] = state.typing.history_order[4]; }},
      {"a letter lost from the screen", [] { video().cells[15][9].character = ' '; }},
      {"history not shown",
       [] { state.typing.history_lines[state.typing.history_order[11]][0] = 'q'; }},
      {"marker left behind", [] { video().cells[17][3].attribute = 112; }},
      {"stale column figure", [] { video().cells[18][9].character = '9'; }},
      {"block cursor without insert", [] { video().cursor_start = 0; }},
      {"indicator without insert", [] { state.typing.insert_on = true; }},
      {"wrong mode label", [] { state.typing.typing_mode = TypingMode::Character; }},
  };
  for (const Breakage& b : breakages) {
    Session s;
    s.type("ab");
    s.machine();  // the program waits for a key: its state is between keys
    EXPECT_EQ(broken_invariant() + broken_screen(), "") << b.what;
    b.apply();
    EXPECT_NE(broken_invariant() + broken_screen(), "") << b.what;
  }
}

TEST(KeyStreamHarness, RefusalsReachThePrinterNotReadyScreen) {
  // Offers 1 and 9 of the line are refused; F10 offers each again and the line goes on.
  KeyStream once = stream_of({0, 'h', 'i', 0xFF, 0x02, 13, 0x00, 0x44, 0x00, 0x44, 'x'});
  SessionOutcome outcome = run_key_stream(once);
  EXPECT_EQ(outcome.broken, "");
  EXPECT_EQ(outcome.keys_used, once.keys.size());
  EXPECT_EQ(outcome.bytes_offered, 9 + 2 + 2 + 2);  // blanks, "hi", CR LF, two offered again

  // Refused for good: every F10 offers the same byte again, and nothing else is typed.
  KeyStream always = stream_of({0, 'h', 0xFF, 0xFE, 13, 0x00, 0x44, 0x00, 0x44, 'x'});
  outcome = run_key_stream(always);
  EXPECT_EQ(outcome.broken, "");
  EXPECT_EQ(outcome.bytes_offered, 1 + 3);  // the first blank, then the second three times
}

TEST(KeyStreamHarness, ExitEndsTheSessionWithCodeZero) {
  SessionOutcome outcome = run_key_stream(stream_of({0, 'a', 0x00, 0x43, 'y', 'b'}));
  EXPECT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.keys_used, 3u);
}
