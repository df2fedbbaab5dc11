// The terminal's key sequences as PC keystrokes, and the escape delay that tells ESC from the
// start of a sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/linux/terminal/key_decoder.h"
#include "platform/linux/terminal/key_reader.h"
#include "platform/linux/terminal/window_answer.h"
#include "platform/scan_codes.h"

using platform::DecodeStatus;
using platform::Keystroke;
using platform::KeyText;

namespace {

constexpr Keystroke plain(std::uint8_t ascii) {
  return {ascii, 0};
}
constexpr Keystroke ext(std::uint8_t scan) {
  return {0, scan};
}

struct KeyCase {
  const char* what;
  std::string bytes;
  Keystroke key;
  std::size_t used;  // 0: the whole of `bytes`
};

platform::Decoded decode(const platform::KeyTable& table, const std::string& bytes,
                         bool timed_out = true, KeyText text = KeyText::Utf8) {
  return platform::decode_key(table, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                              bytes.size(), timed_out, text);
}

void expect_keys(const platform::KeyTable& table, const KeyCase* cases, std::size_t count,
                 KeyText text = KeyText::Utf8) {
  for (std::size_t i = 0; i < count; ++i) {
    const KeyCase& c = cases[i];
    platform::Decoded d = decode(table, c.bytes, true, text);
    EXPECT_EQ(d.status, DecodeStatus::Key) << c.what;
    EXPECT_EQ(d.key.ascii, c.key.ascii) << c.what;
    EXPECT_EQ(d.key.scan, c.key.scan) << c.what;
    EXPECT_EQ(d.used, c.used ? c.used : c.bytes.size()) << c.what;
  }
}

}  // namespace

TEST(TerminalKeys, CommonSequencesWithoutTerminfo) {
  const KeyCase cases[] = {
      {"F1 (SS3)", "\x1bOP", ext(scan::F1), 0},
      {"F4 (SS3)", "\x1bOS", ext(scan::F4), 0},
      {"F1 (vt220)", "\x1b[11~", ext(scan::F1), 0},
      {"F5", "\x1b[15~", ext(scan::F5), 0},
      {"F6", "\x1b[17~", ext(scan::F6), 0},
      {"F10", "\x1b[21~", ext(scan::F10), 0},
      {"F1 (console)", "\x1b[[A", ext(scan::F1), 0},
      {"F5 (console)", "\x1b[[E", ext(scan::F5), 0},
      {"Up", "\x1b[A", ext(scan::UP), 0},
      {"Down (application)", "\x1bOB", ext(scan::DOWN), 0},
      {"Right", "\x1b[C", ext(scan::RIGHT), 0},
      {"Left (application)", "\x1bOD", ext(scan::LEFT), 0},
      {"Home", "\x1b[H", ext(scan::HOME), 0},
      {"End", "\x1bOF", ext(scan::END), 0},
      {"Home (vt220)", "\x1b[1~", ext(scan::HOME), 0},
      {"End (rxvt)", "\x1b[8~", ext(scan::END), 0},
      {"Ins", "\x1b[2~", ext(scan::INS), 0},
      {"Del", "\x1b[3~", ext(scan::DEL), 0},
      {"PgUp", "\x1b[5~", ext(scan::PGUP), 0},
      {"PgDn", "\x1b[6~", ext(scan::PGDN), 0},
      {"Shift-Tab", "\x1b[Z", ext(scan::SHIFT_TAB), 0},
      // Modified keys keep clear of the codes the program acts on.
      {"Shift-F1 is not F1", "\x1b[1;2P", ext(0x54), 0},
      {"Ctrl-Left", "\x1b[1;5D", ext(0x73), 0},
      {"Alt-Left", "\x1b[1;3D", ext(0x9B), 0},
      {"Ctrl-Del", "\x1b[3;5~", ext(0x93), 0},
      {"Alt-F5", "\x1b[15;3~", ext(0x6C), 0},
      {"Shift-Up acts as Up", "\x1b[1;2A", ext(scan::UP), 0},
      {"an unknown sequence is swallowed whole", "\x1b[99;7X", ext(platform::UNLISTED_SCAN), 0},
      {"keypad digit in application mode", "\x1bOr", plain('2'), 0},
      {"keypad ENTER", "\x1bOM", plain(ascii::ENTER), 0},
  };
  expect_keys(platform::KeyTable{}, cases, std::size(cases));
}

TEST(TerminalKeys, PlainKeysAltAndText) {
  const KeyCase cases[] = {
      {"letter", "a", plain('a'), 0},
      {"Backspace as DEL", "\x7f", plain(ascii::BACKSPACE), 0},
      {"Backspace as ^H", "\x08", plain(ascii::BACKSPACE), 0},
      {"ENTER", "\r", plain(ascii::ENTER), 0},
      {"Tab", "\t", plain(ascii::TAB), 0},
      {"Ctrl-C is a character", "\x03", plain(3), 0},
      {"ESC after the delay", "\x1b", plain(ascii::ESC), 0},
      {"two ESCs are two keys", "\x1b\x1b", plain(ascii::ESC), 1},
      {"Ctrl-Space", std::string(1, '\0'), ext(0x03), 0},
      {"Alt-1 is F1",
       "\x1b"
       "1",
       ext(scan::F1), 0},
      {"Alt-9 is F9",
       "\x1b"
       "9",
       ext(scan::F9), 0},
      {"Alt-0 is F10",
       "\x1b"
       "0",
       ext(scan::F10), 0},
      {"Alt-a",
       "\x1b"
       "a",
       ext(0x1E), 0},
      {"Alt-X", "\x1bX", ext(0x2D), 0},
      {"Alt-[ alone", "\x1b[", ext(0x1A), 0},
      {"Alt-Backspace", "\x1b\x7f", ext(0x0E), 0},
      {"Alt-Tab", "\x1b\t", ext(0xA5), 0},
      {"Alt with a non-ASCII letter", "\x1b\xc3\xa9", ext(platform::UNLISTED_SCAN), 0},
      {"e acute", "\xc3\xa9", plain(0x82), 0},
      {"pound sign", "\xc2\xa3", plain(0x9C), 0},
      {"box drawing", "\xe2\x94\x80", plain(0xC4), 0},
      {"the house types code 127", "\xe2\x8c\x82", plain(127), 0},
      {"only the first character", "\xc3\xa9x", plain(0x82), 2},
  };
  expect_keys(platform::KeyTable{}, cases, std::size(cases));
}

TEST(TerminalKeys, TerminfoSequencesComeFirst) {
  platform::KeyTable table;
  platform::add_key_sequence(table, "\x1bOt", ext(scan::LEFT));       // keypad 4 as Left
  platform::add_key_sequence(table, "\x1b\t", ext(scan::SHIFT_TAB));  // the console's Shift-Tab
  platform::add_key_sequence(table, "\x1b[M", platform::function_key_keystroke(7));
  const KeyCase cases[] = {
      {"terminfo over the keypad digit", "\x1bOt", ext(scan::LEFT), 0},
      {"terminfo Shift-Tab over Alt-Tab", "\x1b\t", ext(scan::SHIFT_TAB), 0},
      {"terminfo F7", "\x1b[M", ext(scan::F7), 0},
      {"the rest still decoded", "\x1b[A", ext(scan::UP), 0},
  };
  expect_keys(table, cases, std::size(cases));
}

TEST(TerminalKeys, TerminfoFunctionKeyNumbering) {
  EXPECT_EQ(platform::function_key_keystroke(1).scan, scan::F1);
  EXPECT_EQ(platform::function_key_keystroke(10).scan, scan::F10);
  EXPECT_EQ(platform::function_key_keystroke(11).scan, 0x85);  // F11
  EXPECT_EQ(platform::function_key_keystroke(13).scan, 0x54);  // Shift-F1
  EXPECT_EQ(platform::function_key_keystroke(25).scan, 0x5E);  // Ctrl-F1
  EXPECT_EQ(platform::function_key_keystroke(49).scan, 0x68);  // Alt-F1
  EXPECT_EQ(platform::function_key_keystroke(40).scan, platform::UNLISTED_SCAN);
  for (int n = 1; n <= 63; ++n) EXPECT_EQ(platform::function_key_keystroke(n).ascii, 0) << n;
}

TEST(TerminalKeys, IncompleteSequencesWaitUntilTheDelay) {
  platform::KeyTable table;
  platform::add_key_sequence(table, "\x1b[[A", ext(scan::F1));
  for (std::string bytes : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3", "\xe2\x94"})
    EXPECT_EQ(decode(table, bytes, false).status, DecodeStatus::NeedMore) << bytes.size();
}

TEST(TerminalKeys, CharactersTheCodePageLacksAreRefused) {
  platform::KeyTable table;
  for (std::string bytes : {"\xe2\x82\xac", "\xc3", "\xff", "\xe4\xb8\xad"}) {
    platform::Decoded d = decode(table, bytes);
    EXPECT_EQ(d.status, DecodeStatus::Refused) << bytes.size();
    EXPECT_GT(d.used, 0u);
  }
}

// A letter typed becomes the byte the typing port's code page has for it; one it lacks beeps.
TEST(TerminalKeys, TypedLettersAreBytesOfTheTypingPortsCodePage) {
  struct Case {
    int page;
    const char* utf8;
    int byte;  // -1: refused
  };
  const Case cases[] = {
      {858, "\u20ac", 0xD5}, {858, "\u00e3", 0xC6}, {858, "\u00f8", 0x9B}, {852, "\u0142", 0x88},
      {852, "\u010d", 0x9F}, {866, "\u0416", 0x86}, {866, "\u00e9", -1},   {437, "\u0416", -1},
      {850, "\u0142", -1},   {858, "a", 'a'},
  };
  for (const Case& c : cases) {
    platform::CodePage page;
    char reason[256];
    ASSERT_TRUE(platform::load_code_page(c.page, page, reason, sizeof reason)) << reason;
    platform::KeyTable table;
    table.typing_page = &page;
    platform::Decoded d = decode(table, c.utf8);
    if (c.byte < 0) {
      EXPECT_EQ(d.status, DecodeStatus::Refused) << c.page << " " << c.utf8;
    } else {
      EXPECT_EQ(d.status, DecodeStatus::Key) << c.page << " " << c.utf8;
      EXPECT_EQ(d.key.ascii, c.byte) << c.page << " " << c.utf8;
    }
  }
}

// In an 8-bit locale a byte is the letter the locale's set has there (Latin-1 unless told
// otherwise), though the bytes would form UTF-8.
TEST(TerminalKeys, EightBitTextInTheLocalesSet) {
  platform::KeyTable latin1;
  platform::Decoded d = decode(latin1, "\xe9", true, KeyText::EightBit);
  EXPECT_EQ(d.status, DecodeStatus::Key);
  EXPECT_EQ(d.key.ascii, 0x82);
  d = decode(latin1, "\xe4\xa9\xa9", false, KeyText::EightBit);
  EXPECT_EQ(d.status, DecodeStatus::Key);
  EXPECT_EQ(d.key.ascii, 0x84);
  EXPECT_EQ(d.used, 1u);
  // A Central European set: E8 is c with caron, which the code page lacks; E9 is e acute there
  // too; a byte the set leaves empty is no letter.
  platform::KeyTable central;
  central.upper_half[0xE8 - 0x80] = U'\u010D';
  central.upper_half[0xA0 - 0x80] = 0;
  EXPECT_EQ(decode(central, "\xe8", true, KeyText::EightBit).status, DecodeStatus::Refused);
  EXPECT_EQ(decode(central, "\xe9", true, KeyText::EightBit).key.ascii, 0x82);
  EXPECT_EQ(decode(central, "\xa0", true, KeyText::EightBit).status, DecodeStatus::Refused);
  d = decode(central, "\x1b\xe8", true, KeyText::EightBit);  // Alt with it: no key the PC has
  EXPECT_EQ(d.key.scan, platform::UNLISTED_SCAN);
  EXPECT_EQ(d.used, 2u);
}

// In the C locale the terminal's bytes are UTF-8 where they form it, and one byte a character
// where they do not (a Latin-1 terminal, a key typed with the eighth bit for Meta).
TEST(TerminalKeys, TheCLocaleReadsUtf8) {
  const KeyCase cases[] = {
      {"a diaeresis", "\xc3\xa4", plain(0x84), 0},
      {"e acute", "\xc3\xa9", plain(0x82), 0},
      {"u diaeresis", "\xc3\xbc", plain(0x81), 0},
      {"o diaeresis, then a letter", "\xc3\xb6x", plain(0x94), 2},
      {"box drawing", "\xe2\x94\x80", plain(0xC4), 0},
      {"a Latin-1 u diaeresis", "\xfc", plain(0x81), 0},
      {"a Latin-1 e acute, then a letter", "\xe9x", plain(0x82), 1},
      {"a lead byte cut short by the delay", "\xe4", plain(0x84), 0},
      {"Alt with a UTF-8 letter", "\x1b\xc3\xa9", ext(platform::UNLISTED_SCAN), 0},
  };
  expect_keys(platform::KeyTable{}, cases, std::size(cases), KeyText::Utf8OrLatin1);
  EXPECT_EQ(decode(platform::KeyTable{}, "\xc3", false, KeyText::Utf8OrLatin1).status,
            DecodeStatus::NeedMore);
  EXPECT_EQ(decode(platform::KeyTable{}, "\xe2\x82\xac", true, KeyText::Utf8OrLatin1).status,
            DecodeStatus::Refused);  // the euro sign: UTF-8, but not in the code page
}

// The extended key reports (xterm's modifyOtherKeys and the CSI u form) are the keys they stand
// for; a combination the PC has no code for is one unknown key, swallowed whole.
TEST(TerminalKeys, ExtendedKeyReports) {
  constexpr Keystroke UNKNOWN = ext(platform::UNLISTED_SCAN);
  const KeyCase cases[] = {
      {"Shift-a", "\x1b[27;2;97~", plain('A'), 0},
      {"Shift-A as the capital", "\x1b[27;2;65~", plain('A'), 0},
      {"Shift-b, CSI u", "\x1b[98;2u", plain('B'), 0},
      {"Shift-1 as the shifted character", "\x1b[27;2;33~", plain('!'), 0},
      {"Shift-Tab", "\x1b[27;2;9~", ext(scan::SHIFT_TAB), 0},
      {"Ctrl-c", "\x1b[27;5;99~", plain(3), 0},
      {"Ctrl-a, CSI u", "\x1b[97;5u", plain(1), 0},
      {"Ctrl-Shift-a", "\x1b[27;6;65~", plain(1), 0},
      {"Ctrl-[", "\x1b[91;5u", plain(ascii::ESC), 0},
      {"Ctrl-Space", "\x1b[27;5;32~", ext(0x03), 0},
      {"Alt-1 is F1", "\x1b[27;3;49~", ext(scan::F1), 0},
      {"Alt-0 is F10, CSI u", "\x1b[48;3u", ext(scan::F10), 0},
      {"Meta-2 is F2", "\x1b[50;9u", ext(scan::F2), 0},
      {"Alt-a", "\x1b[97;3u", ext(0x1E), 0},
      {"Alt-Shift-A", "\x1b[27;4;65~", ext(0x1E), 0},
      {"c alone", "\x1b[27;1;99~", plain('c'), 0},
      {"c, CSI u without a modifier", "\x1b[99u", plain('c'), 0},
      {"ENTER", "\x1b[13u", plain(ascii::ENTER), 0},
      {"Ctrl-Enter is the line feed", "\x1b[13;5u", plain(ascii::LINE_FEED), 0},
      {"Ctrl-Enter, modifyOtherKeys", "\x1b[27;5;13~", plain(ascii::LINE_FEED), 0},
      {"Ctrl-Shift-Enter", "\x1b[13;6u", plain(ascii::LINE_FEED), 0},
      {"Alt-Enter", "\x1b[13;3u", ext(0x1C), 0},
      {"ESC", "\x1b[27u", plain(ascii::ESC), 0},
      {"Backspace", "\x1b[127u", plain(ascii::BACKSPACE), 0},
      {"e acute", "\x1b[233u", plain(0x82), 0},
      {"with Caps Lock on", "\x1b[97;66u", plain('A'), 0},
      {"sub-parameters passed over", "\x1b[97:65;2u", plain('A'), 0},
      {"Ctrl-1", "\x1b[27;5;49~", UNKNOWN, 0},
      {"Ctrl-Alt-a", "\x1b[97;7u", UNKNOWN, 0},
      {"Super-a", "\x1b[97;17u", UNKNOWN, 0},
      {"Alt with a letter above ASCII", "\x1b[233;3u", UNKNOWN, 0},
      {"beyond Unicode", "\x1b[27;2;99999999~", UNKNOWN, 0},
      {"no code given", "\x1b[27;2~", ext(platform::UNLISTED_SCAN), 0},
      {"the terminal's answer about its keys", "\x1b[?1u", UNKNOWN, 0},
      {"F5 still F5", "\x1b[15~", ext(scan::F5), 0},
  };
  expect_keys(platform::KeyTable{}, cases, std::size(cases));
  // A character the code page lacks is refused, as when it is typed.
  platform::Decoded d = decode(platform::KeyTable{}, "\x1b[8364u");
  EXPECT_EQ(d.status, DecodeStatus::Refused);
  EXPECT_EQ(d.used, 7u);
}

// Terminals that send Alt as ESC before the key send Alt with a function, cursor or editing
// key as ESC and the key's whole sequence: that key with Alt, never an ESC and then the key.
TEST(TerminalKeys, EscBeforeAKeysSequenceIsAlt) {
  platform::KeyTable urxvt;  // the rxvt terminfo's own F1 and Home
  platform::add_key_sequence(urxvt, "\x1b[11~", platform::function_key_keystroke(1));
  platform::add_key_sequence(urxvt, "\x1b[7~", ext(scan::HOME));
  const KeyCase cases[] = {
      {"Alt-F1", "\x1b\x1b[11~", ext(0x68), 0},
      {"Alt-F5", "\x1b\x1b[15~", ext(0x6C), 0},
      {"Alt-F10", "\x1b\x1b[21~", ext(0x71), 0},
      {"Alt-F12", "\x1b\x1b[24~", ext(0x8C), 0},
      {"Alt-Right", "\x1b\x1b[C", ext(0x9D), 0},
      {"Alt-Left (application)", "\x1b\x1bOD", ext(0x9B), 0},
      {"Alt-Del", "\x1b\x1b[3~", ext(0xA3), 0},
      {"Alt-Home", "\x1b\x1b[7~", ext(0x97), 0},
      {"Alt-Ins", "\x1b\x1b[2~", ext(0xA2), 0},
      {"Alt-PgDn", "\x1b\x1b[6~", ext(0xA1), 0},
      {"Alt-Shift-Tab", "\x1b\x1b[Z", ext(0xA5), 0},
      {"Alt-Shift-F1 (rxvt's F11 sequence for Shift-F1)", "\x1b\x1b[23~", ext(0x8B), 0},
      {"Alt-Ctrl-Left (rxvt)", "\x1b\x1bOd", ext(platform::UNLISTED_SCAN), 0},
      {"Alt-Ctrl-Right (xterm form)", "\x1b\x1b[1;5C", ext(0x9D), 0},
      {"Alt with keypad ENTER", "\x1b\x1bOM", ext(0x1C), 0},
      {"Alt with keypad 2 is Alt-2", "\x1b\x1bOr", ext(scan::F2), 0},
      {"Alt with a reported Ctrl-a", "\x1b\x1b[97;5u", ext(platform::UNLISTED_SCAN), 0},
      {"Alt with a character the code page lacks", "\x1b\x1b[8364u", ext(platform::UNLISTED_SCAN),
       0},
      {"an unknown sequence with Alt is one key", "\x1b\x1b[99;7X", ext(platform::UNLISTED_SCAN),
       0},
      // ESC before what is no key's sequence is the ESC key; the rest is decoded after it.
      {"two ESCs are two keys", "\x1b\x1b", plain(ascii::ESC), 1},
      {"ESC, then Alt-a",
       "\x1b\x1b"
       "a",
       plain(ascii::ESC), 1},
      {"ESC, then Alt-[ alone", "\x1b\x1b[", plain(ascii::ESC), 1},
      {"ESC, then two ESCs", "\x1b\x1b\x1b[A", plain(ascii::ESC), 1},
      {"ESC, then a mouse report", "\x1b\x1b[M !!", plain(ascii::ESC), 1},
      {"ESC, then a colour answer", "\x1b\x1b]11;rgb:0/0/0\a", plain(ascii::ESC), 1},
  };
  expect_keys(urxvt, cases, std::size(cases));
  // ESC and a sequence that may go on wait for its rest.
  for (std::string bytes : {"\x1b\x1b", "\x1b\x1b[", "\x1b\x1b[1", "\x1b\x1bO"})
    EXPECT_EQ(decode(urxvt, bytes, false).status, DecodeStatus::NeedMore) << bytes.size();
}

namespace {

void add(platform::KeyReader& reader, const std::string& bytes, long now) {
  reader.add_bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now);
}

}  // namespace

TEST(TerminalKeyReader, BareEscAfterTheDelayOnly) {
  platform::KeyTable table;
  platform::KeyReader reader(table, KeyText::Utf8);
  add(reader, "\x1b", 1000);
  reader.decode(1010);
  EXPECT_FALSE(reader.has_key());
  EXPECT_EQ(reader.ms_until_timeout(1010), platform::ESCAPE_DELAY_MS - 10);
  reader.decode(1000 + platform::ESCAPE_DELAY_MS);
  Keystroke key{};
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.ascii, ascii::ESC);
  EXPECT_EQ(reader.ms_until_timeout(1100), -1);
}

// ESC typed by hand before a key comes a pause before it: the ESC key, then the key alone.
TEST(TerminalKeyReader, EscThenAPauseThenAKeyAreTwoKeys) {
  platform::KeyTable table;
  platform::KeyReader reader(table, KeyText::Utf8);
  add(reader, "\x1b", 1000);
  reader.decode(1000 + platform::ESCAPE_DELAY_MS);
  add(reader, "\x1b[11~", 1100);
  reader.decode(1100);
  Keystroke key{};
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.ascii, ascii::ESC);
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.scan, scan::F1);
  EXPECT_FALSE(reader.take(key));
  // Sent together, split across two reads, they are Alt-F1.
  add(reader, "\x1b\x1b[1", 2000);
  reader.decode(2001);
  EXPECT_FALSE(reader.has_key());
  add(reader, "1~", 2002);
  reader.decode(2002);
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.scan, 0x68);
  EXPECT_FALSE(reader.take(key));
}

TEST(TerminalKeyReader, EscAndALetterTogetherAreAlt) {
  platform::KeyTable table;
  platform::KeyReader reader(table, KeyText::Utf8);
  add(reader, "\x1b", 1000);
  reader.decode(1005);
  add(reader, "2", 1005);
  reader.decode(1005);
  Keystroke key{};
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.scan, scan::F2);
  EXPECT_FALSE(reader.take(key));
}

TEST(TerminalKeyReader, ManyKeysInOneReadKeepTheirOrder) {
  platform::KeyTable table;
  platform::KeyReader reader(table, KeyText::Utf8);
  add(reader, "a\x1b[A\xe2\x82\xac\x1b[1", 0);
  EXPECT_EQ(reader.decode(0), 1);  // the euro sign: a beep
  Keystroke key{};
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.ascii, 'a');
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.scan, scan::UP);
  EXPECT_FALSE(reader.take(key));  // ESC [ 1 waits for the rest
  add(reader, "5~", 3);
  reader.decode(3);
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.scan, scan::F5);
}

namespace {

// Everything the reader makes of the bytes, fed as fast as it takes them, then the delay.
struct ReadBack {
  std::vector<Keystroke> keys;
  int refused = 0;
};

void take_keys(platform::KeyReader& reader, long now, ReadBack& out) {
  out.refused += reader.decode(now);
  Keystroke key{};
  while (reader.take(key)) out.keys.push_back(key);
}

ReadBack read_back(const std::string& bytes) {
  platform::KeyTable table;
  platform::KeyReader reader(table, KeyText::Utf8);
  ReadBack out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t n = std::min(reader.room(), bytes.size() - at);
    EXPECT_GT(n, 0u) << "the reader takes no more bytes";
    if (n == 0) break;
    reader.add_bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n, 0);
    at += n;
    take_keys(reader, 0, out);
  }
  take_keys(reader, platform::ESCAPE_DELAY_MS, out);
  return out;
}

}  // namespace

// What the terminal says on its own (answers, reports) is no key; an unknown sequence of any
// length is one unknown key; a malformed character types nothing. The letter after each shows
// that nothing beyond the sequence is swallowed.
TEST(TerminalKeyReader, TerminalRepliesAreNotTyped) {
  constexpr Keystroke UNKNOWN = ext(platform::UNLISTED_SCAN);
  const Keystroke A = plain('a');
  struct ReplyCase {
    const char* what;
    std::string bytes;
    std::vector<Keystroke> keys;
    int refused;
  } const cases[] = {
      {"OSC colour reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\aa", {A}, 0},
      {"OSC ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\a", {A}, 0},
      {"DCS reply", "\x1bP1+r636f6c73=3830\x1b\\a", {A}, 0},
      {"APC", "\x1b_app\x1b\\a", {A}, 0},
      {"PM", "\x1b^private\x1b\\a", {A}, 0},
      {"SOS", "\x1bXstring\x1b\\a", {A}, 0},
      {"OSC longer than the reader holds", "\x1b]2;" + std::string(700, 'x') + "\aa", {A}, 0},
      {"DCS longer than the reader holds, ST split off",
       "\x1bP" + std::string(254, 'x') + "\x1b\\a",
       {A},
       0},
      {"a control string cut off by the next sequence", "\x1b]11;rgb\x1b[A", {ext(scan::UP)}, 0},
      {"Alt-] alone stays a key", "\x1b]", {ext(0x1B)}, 0},
      {"X10 mouse report", "\x1b[M !!a", {A}, 0},
      {"CSI with 300 digits", "\x1b[" + std::string(300, '1') + "xa", {UNKNOWN, A}, 0},
      {"overlong slash, three bytes",
       "\xe0\x80\xaf"
       "a",
       {A},
       1},
      {"overlong slash, four bytes",
       "\xf0\x80\x80\xaf"
       "a",
       {A},
       1},
      // Handled before and kept as they were.
      {"bracketed paste", "\x1b[200~hi\x1b[201~", {UNKNOWN, plain('h'), plain('i'), UNKNOWN}, 0},
      {"SGR mouse", "\x1b[<0;12;5Ma", {UNKNOWN, A}, 0},
      {"focus report", "\x1b[Ia", {UNKNOWN, A}, 0},
      // The answers to the program's own questions about a terminal too small, come late.
      {"DA reply", "\x1b[?62;22ca", {A}, 0},
      {"window size answer", "\x1b[8;24;80ta", {A}, 0},
      {"rxvt's Shift-Right, ESC [ c, is still a key", "\x1b[ca", {UNKNOWN, A}, 0},
      {"CSI u with a private marker", "\x1b[?97;5ua", {UNKNOWN, A}, 0},
      {"CSI u", "\x1b[97;5ua", {plain(1), A}, 0},
      {"a character outside the code page",
       "\xe2\x82\xac"
       "a",
       {A},
       1},
  };
  for (const ReplyCase& c : cases) {
    ReadBack got = read_back(c.bytes);
    EXPECT_EQ(got.refused, c.refused) << c.what;
    EXPECT_EQ(got.keys.size(), c.keys.size()) << c.what;
    if (got.keys.size() != c.keys.size()) continue;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(got.keys[i].ascii, c.keys[i].ascii) << c.what << ", key " << i;
      EXPECT_EQ(got.keys[i].scan, c.keys[i].scan) << c.what << ", key " << i;
    }
  }
}

// A long string whose end never comes is passed over only until the terminal falls silent.
TEST(TerminalKeyReader, AnUnendedLongStringEndsWithAPause) {
  platform::KeyTable table;
  platform::KeyReader reader(table, KeyText::Utf8);
  std::string osc = "\x1b]2;" + std::string(300, 'x');
  add(reader, osc.substr(0, reader.room()), 0);
  reader.decode(0);
  add(reader, osc.substr(256), 1);
  reader.decode(1);
  reader.decode(1 + platform::ESCAPE_DELAY_MS);
  add(reader, "a", 500);
  reader.decode(500);
  Keystroke key{};
  ASSERT_TRUE(reader.take(key));
  EXPECT_EQ(key.ascii, 'a');
  EXPECT_FALSE(reader.take(key));
}

// The answers to the questions asked of a terminal too small for the screen, found where they
// lie among keys typed before and after them; anything short of a whole answer is none.
TEST(TerminalWindowAnswers, FoundAmongTypedKeys) {
  struct AnswerCase {
    const char* what;
    std::string bytes;
    bool size_found;
    std::size_t size_begin, size_end;
    bool attributes_found;
  } const cases[] = {
      {"both, keys around them", "ab\x1b[8;24;80t\x1b[?62;22cz", true, 2, 12, true},
      {"the attributes alone", "\x1b[?1;2c", false, 0, 0, true},
      {"the size, cut short", "\x1b[8;24;8", false, 0, 0, false},
      {"two numbers only", "\x1b[8;24t\x1b[?6c", false, 0, 0, true},
      {"an empty number", "\x1b[8;;80t", false, 0, 0, false},
      {"not the size answer", "\x1b[4;600;800t", false, 0, 0, false},
      {"a key that ends in c is no answer", "\x1b[1;5c", false, 0, 0, false},
      {"after an ESC typed alone", "\x1b\x1b[8;24;80t", true, 1, 11, false},
  };
  for (const AnswerCase& c : cases) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    platform::AnswerPlace place;
    ASSERT_EQ(platform::find_size_answer(bytes, c.bytes.size(), place), c.size_found) << c.what;
    if (c.size_found) {
      EXPECT_EQ(place.begin, c.size_begin) << c.what;
      EXPECT_EQ(place.end, c.size_end) << c.what;
    }
    EXPECT_EQ(platform::find_attributes_answer(bytes, c.bytes.size(), place), c.attributes_found)
        << c.what;
  }
}
