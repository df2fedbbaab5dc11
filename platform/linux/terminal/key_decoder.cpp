// Key sequences to PC keystrokes.
#include "platform/linux/terminal/key_decoder.h"

#include <cstring>
#include <iterator>

#include "platform/scan_codes.h"

namespace platform {

namespace {

constexpr Keystroke UNLISTED = extended_key(UNLISTED_SCAN);

// The PC's codes of one key alone and with Shift, Ctrl and Alt (enhanced keyboard, as the
// BIOS reports them to a program that reads keys the old way).
struct ModifiedKey {
  std::uint8_t alone, shift, ctrl, alt;
};

// The keys that come with modifiers, in the order of modified_keys; F12 stays last.
enum class Base : std::uint8_t {
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  ShiftTab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

constexpr ModifiedKey modified_keys[] = {
    {scan::UP, scan::UP, 0x8D, 0x98},
    {scan::DOWN, scan::DOWN, 0x91, 0xA0},
    {scan::RIGHT, scan::RIGHT, 0x74, 0x9D},
    {scan::LEFT, scan::LEFT, 0x73, 0x9B},
    {scan::HOME, scan::HOME, 0x77, 0x97},
    {scan::END, scan::END, 0x75, 0x9F},
    {scan::PGUP, scan::PGUP, 0x84, 0x99},
    {scan::PGDN, scan::PGDN, 0x76, 0xA1},
    {scan::INS, scan::INS, 0x92, 0xA2},
    {scan::DEL, scan::DEL, 0x93, 0xA3},
    {scan::SHIFT_TAB, scan::SHIFT_TAB, 0x94, 0xA5},
    {scan::F1, 0x54, 0x5E, 0x68},
    {scan::F2, 0x55, 0x5F, 0x69},
    {scan::F3, 0x56, 0x60, 0x6A},
    {scan::F4, 0x57, 0x61, 0x6B},
    {scan::F5, 0x58, 0x62, 0x6C},
    {scan::F6, 0x59, 0x63, 0x6D},
    {scan::F7, 0x5A, 0x64, 0x6E},
    {scan::F8, 0x5B, 0x65, 0x6F},
    {scan::F9, 0x5C, 0x66, 0x70},
    {scan::F10, 0x5D, 0x67, 0x71},
    // F11 and F12, numbered apart from the first ten.
    {0x85, 0x87, 0x89, 0x8B},
    {0x86, 0x88, 0x8A, 0x8C},
};
static_assert(std::size(modified_keys) == static_cast<std::size_t>(Base::F12) + 1,
              "a row of codes for every key of Base");

// `modifier` is the xterm parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
Keystroke with_modifier(Base base, int modifier) {
  const ModifiedKey& codes = modified_keys[static_cast<int>(base)];
  int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 2) return extended_key(codes.alt);
  if (bits & 4) return extended_key(codes.ctrl);
  if (bits & 1) return extended_key(codes.shift);
  return extended_key(codes.alone);
}

Keystroke function_key(int n, int modifier) {
  return with_modifier(static_cast<Base>(static_cast<int>(Base::F1) + n - 1), modifier);
}

// The PC scan code of each letter key, for Alt with a letter.
constexpr std::uint8_t letter_scan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// ESC and then one ASCII byte: the key typed with Alt held.
Keystroke alt_key(std::uint8_t c) {
  // Alt-1 .. Alt-9 and Alt-0 stand in for F1 .. F10 where the terminal keeps those for itself.
  if (c >= '1' && c <= '9') return extended_key(static_cast<std::uint8_t>(scan::F1 + (c - '1')));
  if (c == '0') return extended_key(scan::F10);
  if (c >= 'a' && c <= 'z') return extended_key(letter_scan[c - 'a']);
  if (c >= 'A' && c <= 'Z') return extended_key(letter_scan[c - 'A']);
  // The other keys give the scan code of the key the character is on (0x82 and 0x83 the top
  // row's - and =), and Backspace 0x0E, Tab 0xA5 and Enter 0x1C their Alt codes.
  switch (c) {
    case ' ':
      return plain_key(' ');  // Alt with the space bar gives the space
    case '-':
      return extended_key(0x82);
    case '=':
      return extended_key(0x83);
    case '[':
      return extended_key(0x1A);
    case ']':
      return extended_key(0x1B);
    case ';':
      return extended_key(0x27);
    case '\'':
      return extended_key(0x28);
    case '`':
      return extended_key(0x29);
    case '\\':
      return extended_key(0x2B);
    case ',':
      return extended_key(0x33);
    case '.':
      return extended_key(0x34);
    case '/':
      return extended_key(0x35);
    case 8:
    case 127:
      return extended_key(0x0E);
    case 9:
      return extended_key(0xA5);
    case 13:
      return extended_key(0x1C);
    default:
      return UNLISTED;
  }
}

// A key decoded from a terminal sequence, struck with Alt: the PC's Alt code of the key (the
// Alt column of its row, whatever modifier it came with), or for a key that gives a character
// what Alt with that character is.
Keystroke with_alt(Keystroke key) {
  if (key.scan == 0) return alt_key(key.ascii);
  for (const ModifiedKey& codes : modified_keys)
    if (key.scan == codes.alone || key.scan == codes.shift || key.scan == codes.ctrl ||
        key.scan == codes.alt)
      return extended_key(codes.alt);
  return UNLISTED;
}

// A single byte typed without ESC before it.
Keystroke byte_key(std::uint8_t b) {
  if (b == 127) return plain_key(ascii::BACKSPACE);
  // Ctrl-Space (and Ctrl-2) give NUL, which the PC reports as the extended key of scan code 3.
  if (b == 0) return extended_key(0x03);
  return plain_key(b);
}

bool is_utf8_continuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// The length of the UTF-8 character starting with `lead`, or 0 for a byte that cannot start one.
std::size_t utf8_length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The UTF-8 character at the start of `bytes`: its length in `used` and the character, or
// NeedMore while it may still be completed, or Refused with the bytes that are no character.
struct Utf8Read {
  DecodeStatus status;
  char32_t character;
  std::size_t used;
};

Utf8Read read_utf8(const std::uint8_t* bytes, std::size_t count, bool timed_out) {
  std::size_t length = utf8_length(bytes[0]);
  if (length == 0) return {DecodeStatus::Refused, 0, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= count) {
      if (timed_out) return {DecodeStatus::Refused, 0, count};
      return {DecodeStatus::NeedMore, 0, 0};
    }
    if (!is_utf8_continuation(bytes[i])) return {DecodeStatus::Refused, 0, i};
  }
  char32_t character = bytes[0] & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) character = (character << 6) | (bytes[i] & 0x3F);
  // A character written with more bytes than it needs is malformed, never the character.
  constexpr char32_t shortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < shortest[length]) return {DecodeStatus::Refused, 0, length};
  return {DecodeStatus::Key, character, length};
}

// A character typed as text, as the typing port's code page has it, or Refused.
Decoded text_key(const KeyTable& table, char32_t character, std::size_t used) {
  int code = code_page_byte(*table.typing_page, character);
  if (code < 0) return {DecodeStatus::Refused, {}, used};
  return {DecodeStatus::Key, plain_key(static_cast<std::uint8_t>(code)), used};
}

// A character above ASCII typed as text, starting at bytes[0]; after ESC (`offset` 1) it is
// the character typed with Alt, which no screen acts on.
Decoded decode_text(const KeyTable& table, const std::uint8_t* bytes, std::size_t count,
                    bool timed_out, KeyText text, std::size_t offset) {
  char32_t character = bytes[0];  // one byte a character: Latin-1
  std::size_t length = 1;
  if (text == KeyText::EightBit) {
    character = table.upper_half[bytes[0] - 0x80];
    if (character == 0) return {DecodeStatus::Refused, {}, offset + 1};
  } else {
    Utf8Read read = read_utf8(bytes, count, timed_out);
    if (read.status == DecodeStatus::NeedMore) return {DecodeStatus::NeedMore, {}, 0};
    if (read.status == DecodeStatus::Key) {
      character = read.character;
      length = read.used;
    } else if (text == KeyText::Utf8) {
      return {DecodeStatus::Refused, {}, offset + read.used};
    }
  }
  if (offset > 0) return {DecodeStatus::Key, UNLISTED, offset + length};  // Alt with it
  return text_key(table, character, length);
}

// The final byte of ESC [ ... or ESC O ... with its first two numeric parameters.
Keystroke csi_key(std::uint8_t final, int first, int modifier) {
  switch (final) {
    case 'A':
      return with_modifier(Base::Up, modifier);
    case 'B':
      return with_modifier(Base::Down, modifier);
    case 'C':
      return with_modifier(Base::Right, modifier);
    case 'D':
      return with_modifier(Base::Left, modifier);
    case 'H':
      return with_modifier(Base::Home, modifier);
    case 'F':
      return with_modifier(Base::End, modifier);
    case 'Z':
      return with_modifier(Base::ShiftTab, modifier);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return function_key(final - 'P' + 1, modifier);
    case '~':
      break;
    default:
      return UNLISTED;
  }
  switch (first) {
    case 1:
    case 7:
      return with_modifier(Base::Home, modifier);
    case 2:
      return with_modifier(Base::Ins, modifier);
    case 3:
      return with_modifier(Base::Del, modifier);
    case 4:
    case 8:
      return with_modifier(Base::End, modifier);
    case 5:
      return with_modifier(Base::PgUp, modifier);
    case 6:
      return with_modifier(Base::PgDn, modifier);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return function_key(first - 10, modifier);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return function_key(first - 11, modifier);
    case 23:
    case 24:
      return function_key(first - 12, modifier);
    default:
      return UNLISTED;
  }
}

// ESC O with a final byte: cursor and function keys, and the keypad in application mode.
Keystroke ss3_key(std::uint8_t final, int modifier) {
  if (final == 'M') return plain_key(ascii::ENTER);
  if (final >= 'p' && final <= 'y') return plain_key(static_cast<std::uint8_t>('0' + final - 'p'));
  switch (final) {
    case 'j':
      return plain_key('*');
    case 'k':
      return plain_key('+');
    case 'l':
      return plain_key(',');
    case 'm':
      return plain_key('-');
    case 'n':
      return plain_key('.');
    case 'o':
      return plain_key('/');
    case 'X':
      return plain_key('=');
    default:
      return csi_key(final, 1, modifier);
  }
}

// The byte after ESC that opens a control string: OSC, DCS, APC, PM, SOS.
bool opens_control_string(std::uint8_t b) {
  return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X';
}

// ESC and a control string's opener, then anything up to ST (ESC \) or BEL: the terminal's
// answer or report, never typed. An ESC inside that is not ST ends the string and begins the
// next sequence. A string cut short by the delay is swallowed as far as it came.
Decoded decode_control_string(const std::uint8_t* bytes, std::size_t count, bool timed_out) {
  for (std::size_t i = 2; i < count; ++i) {
    if (bytes[i] == ascii::BELL) return {DecodeStatus::Ignored, {}, i + 1};
    if (bytes[i] != ascii::ESC) continue;
    if (i + 1 == count) break;
    return {DecodeStatus::Ignored, {}, bytes[i + 1] == '\\' ? i + 2 : i};
  }
  if (!timed_out) return {DecodeStatus::NeedMore, {}, 0};
  if (count == 2) return {DecodeStatus::Key, alt_key(bytes[1]), 2};  // Alt with the letter
  return {DecodeStatus::Ignored, {}, count};
}

// A key as an extended report gives it: the character of the key (the one the terminal has
// already shifted, where it did) and the xterm modifier parameter. Shift with a letter is the
// capital, Ctrl with a letter its control code, Alt with a key what ESC and the key would be;
// a key without a modifier is the key itself. Any other combination is a key the PC has no
// code for.
Decoded reported_key(const KeyTable& table, int code, int modifier, std::size_t used) {
  constexpr int SHIFT = 1, ALT = 2, CTRL = 4, META = 8;
  constexpr int LOCKS = 64 | 128;  // Caps Lock and Num Lock, which some terminals report too
  int bits = modifier > 1 ? (modifier - 1) & ~LOCKS : 0;
  if (bits & META) bits = (bits & ~META) | ALT;  // Meta is taken for Alt
  const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  const Decoded unknown = {DecodeStatus::Key, UNLISTED, used};
  if (code <= 0 || code > 0x10FFFF || (bits & ~(SHIFT | ALT | CTRL)) != 0) return unknown;
  const auto ascii_code = static_cast<std::uint8_t>(code);
  if (bits & ALT) {
    if ((bits & CTRL) || code >= 0x80) return unknown;
    return {DecodeStatus::Key, alt_key(ascii_code), used};
  }
  if (bits & CTRL) {
    // As the terminal sends them without the report: Ctrl with a letter, @ [ \ ] ^ _ or space.
    // Ctrl-Enter is the line feed.
    if (code == ascii::ENTER) return {DecodeStatus::Key, plain_key(ascii::LINE_FEED), used};
    bool has_control = letter || (code >= '@' && code <= '_') || code == ' ';
    if (!has_control) return unknown;
    return {DecodeStatus::Key, byte_key(ascii_code & 0x1F), used};
  }
  if (bits & SHIFT) {
    if (code == ascii::TAB) return {DecodeStatus::Key, extended_key(scan::SHIFT_TAB), used};
    if (code >= 'a' && code <= 'z')
      return {DecodeStatus::Key, plain_key(static_cast<std::uint8_t>(code - 'a' + 'A')), used};
  }
  if (code < 0x80) return {DecodeStatus::Key, byte_key(ascii_code), used};
  return text_key(table, static_cast<char32_t>(code), used);
}

// ESC [ M and three bytes (button, column, row): a mouse report nobody asked for.
constexpr std::size_t MOUSE_REPORT_LENGTH = 6;

// ESC [ or ESC O and what follows: parameters, intermediates, one final byte.
Decoded decode_control_sequence(const KeyTable& table, const std::uint8_t* bytes, std::size_t count,
                                bool timed_out) {
  bool ss3 = bytes[1] == 'O';
  std::size_t i = 2;
  if (!ss3 && count > 2 && bytes[2] == 'M') {
    if (count >= MOUSE_REPORT_LENGTH) return {DecodeStatus::Ignored, {}, MOUSE_REPORT_LENGTH};
    if (!timed_out) return {DecodeStatus::NeedMore, {}, 0};
    return {DecodeStatus::Ignored, {}, count};
  }
  // The console's own F1..F5: ESC [ [ A .. ESC [ [ E.
  if (!ss3 && count > 2 && bytes[2] == '[') {
    if (count == 3) {
      if (timed_out) return {DecodeStatus::Key, alt_key('['), 2};
      return {DecodeStatus::NeedMore, {}, 0};
    }
    std::uint8_t f = bytes[3];
    if (f >= 'A' && f <= 'E') return {DecodeStatus::Key, function_key(f - 'A' + 1, 1), 4};
    return {DecodeStatus::Key, UNLISTED, 4};
  }
  // Up to three numbers; a number's sub-parameters (after ':') are passed over.
  constexpr int LARGEST = 0x10FFFF;  // no number that means something is larger
  int params[3] = {0, 0, 0};
  bool given[3] = {false, false, false};
  int index = 0;
  bool sub_parameter = false;
  bool marked = false;  // a private marker or an intermediate byte: a report, never a key
  while (i < count && bytes[i] >= 0x20 && bytes[i] <= 0x3F) {
    std::uint8_t b = bytes[i];
    if (b >= '0' && b <= '9') {
      if (index < 3 && !sub_parameter) {
        if (params[index] <= LARGEST) params[index] = params[index] * 10 + (b - '0');
        given[index] = true;
      }
    } else if (b == ';') {
      ++index;
      sub_parameter = false;
    } else if (b == ':') {
      sub_parameter = true;
    } else {
      marked = true;
    }
    ++i;
  }
  if (i == count) {
    if (!timed_out) return {DecodeStatus::NeedMore, {}, 0};
    return {DecodeStatus::Key, alt_key(bytes[1]), 2};
  }
  std::uint8_t final = bytes[i];
  if (final < 0x40 || final > 0x7E) return {DecodeStatus::Key, alt_key(bytes[1]), 2};
  int first = given[0] ? params[0] : 1;
  int modifier = given[1] ? params[1] : 1;
  // The extended key reports: ESC [ 27 ; modifier ; code ~ and ESC [ code ; modifier u.
  if (!ss3 && !marked) {
    if (final == '~' && first == 27 && given[2])
      return reported_key(table, params[2], modifier, i + 1);
    if (final == 'u' && given[0]) return reported_key(table, first, modifier, i + 1);
  }
  // The terminal's answers to the questions asked of a terminal too small at the start, come
  // late: its window (ESC [ 8 ; rows ; columns t) and its attributes (ESC [ ? ... c). No key
  // ends so.
  if (!ss3 && (final == 't' || (marked && final == 'c'))) return {DecodeStatus::Ignored, {}, i + 1};
  // Some terminals put the modifier first in the short ESC O forms (ESC O 5 D).
  if (ss3 && given[0] && !given[1]) modifier = params[0];
  Keystroke key = ss3 ? ss3_key(final, modifier) : csi_key(final, first, modifier);
  return {DecodeStatus::Key, key, i + 1};
}

// ESC and then a key's whole sequence, as they come together from a terminal that sends Alt as
// ESC before the key: that key with Alt. ESC before anything else (a second ESC, a letter, a
// report of the terminal's own) is the ESC key, and what follows is decoded on its own.
Decoded decode_alt_sequence(const KeyTable& table, const std::uint8_t* bytes, std::size_t count,
                            bool timed_out, KeyText text) {
  const Decoded escape = {DecodeStatus::Key, plain_key(ascii::ESC), 1};
  if (count == 2) return timed_out ? escape : Decoded{DecodeStatus::NeedMore, {}, 0};
  if (bytes[2] == ascii::ESC) return escape;
  Decoded inner = decode_key(table, bytes + 1, count - 1, timed_out, text);
  if (inner.status == DecodeStatus::NeedMore) return inner;
  // ESC and one byte is Alt with that byte, never a key's sequence.
  if (inner.used <= 2) return escape;
  if (inner.status == DecodeStatus::Key)
    return {DecodeStatus::Key, with_alt(inner.key), 1 + inner.used};
  // Alt with a character the code page lacks: a key the PC has no code for.
  if (inner.status == DecodeStatus::Refused) return {DecodeStatus::Key, UNLISTED, 1 + inner.used};
  return escape;
}

Decoded decode_escape(const KeyTable& table, const std::uint8_t* bytes, std::size_t count,
                      bool timed_out, KeyText text) {
  if (count == 1) {
    if (timed_out) return {DecodeStatus::Key, plain_key(ascii::ESC), 1};
    return {DecodeStatus::NeedMore, {}, 0};
  }
  std::uint8_t next = bytes[1];
  if (next == '[' || next == 'O') return decode_control_sequence(table, bytes, count, timed_out);
  if (opens_control_string(next)) return decode_control_string(bytes, count, timed_out);
  if (next == ascii::ESC) return decode_alt_sequence(table, bytes, count, timed_out, text);
  if (next < 0x80) return {DecodeStatus::Key, alt_key(next), 2};
  Decoded typed = decode_text(table, bytes + 1, count - 1, timed_out, text, 1);
  if (typed.status == DecodeStatus::Refused) typed = {DecodeStatus::Key, UNLISTED, typed.used};
  return typed;
}

bool starts_with(const std::uint8_t* bytes, std::size_t count, const char* prefix,
                 std::size_t length) {
  return length <= count && std::memcmp(bytes, prefix, length) == 0;
}

}  // namespace

void add_key_sequence(KeyTable& table, const char* bytes, Keystroke key) {
  std::size_t length = std::strlen(bytes);
  if (length == 0 || length >= sizeof table.entries[0].bytes) return;
  if (table.count >= static_cast<int>(sizeof table.entries / sizeof table.entries[0])) return;
  KeySequence& entry = table.entries[table.count++];
  std::memcpy(entry.bytes, bytes, length + 1);
  entry.length = static_cast<std::uint8_t>(length);
  entry.key = key;
  table.first_bytes[static_cast<std::uint8_t>(bytes[0])] = true;
}

const TerminfoKey terminfo_keys[] = {
    {"kcuu1", extended_key(scan::UP)},       {"kcud1", extended_key(scan::DOWN)},
    {"kcub1", extended_key(scan::LEFT)},     {"kcuf1", extended_key(scan::RIGHT)},
    {"khome", extended_key(scan::HOME)},     {"kend", extended_key(scan::END)},
    {"kpp", extended_key(scan::PGUP)},       {"knp", extended_key(scan::PGDN)},
    {"kich1", extended_key(scan::INS)},      {"kdch1", extended_key(scan::DEL)},
    {"kcbt", extended_key(scan::SHIFT_TAB)}, {"kbs", plain_key(ascii::BACKSPACE)},
    {"kent", plain_key(ascii::ENTER)},
};
const int terminfo_key_count = sizeof terminfo_keys / sizeof terminfo_keys[0];

Keystroke function_key_keystroke(int n) {
  if (n >= 1 && n <= 12) return function_key(n, 1);
  if (n >= 13 && n <= 24) return function_key(n - 12, 2);
  if (n >= 25 && n <= 36) return function_key(n - 24, 5);
  if (n >= 49 && n <= 60) return function_key(n - 48, 3);
  return UNLISTED;
}

Decoded decode_key(const KeyTable& table, const std::uint8_t* bytes, std::size_t count,
                   bool timed_out, KeyText text) {
  if (count == 0) return {DecodeStatus::NeedMore, {}, 0};
  // The terminal's own sequences win: the longest that the bytes begin with.
  const KeySequence* best = nullptr;
  std::size_t best_length = 0;
  bool longer_possible = false;
  for (int i = 0; table.first_bytes[bytes[0]] && i < table.count; ++i) {
    const KeySequence& entry = table.entries[i];
    const std::size_t length = entry.length;
    if (starts_with(bytes, count, entry.bytes, length)) {
      if (length > best_length) {
        best = &entry;
        best_length = length;
      }
    } else if (length > count && std::memcmp(entry.bytes, bytes, count) == 0) {
      longer_possible = true;
    }
  }
  if (longer_possible && !timed_out) return {DecodeStatus::NeedMore, {}, 0};
  if (best) return {DecodeStatus::Key, best->key, best_length};
  if (bytes[0] == ascii::ESC) return decode_escape(table, bytes, count, timed_out, text);
  if (bytes[0] < 0x80) return {DecodeStatus::Key, byte_key(bytes[0]), 1};
  return decode_text(table, bytes, count, timed_out, text, 0);
}

LongSequence long_sequence(const std::uint8_t* bytes, std::size_t count) {
  if (count < 3 || bytes[0] != ascii::ESC) return LongSequence::None;
  if (opens_control_string(bytes[1])) return LongSequence::ControlString;
  if (bytes[1] == '[' || bytes[1] == 'O') return LongSequence::ControlSequence;
  return LongSequence::None;
}

}  // namespace platform
