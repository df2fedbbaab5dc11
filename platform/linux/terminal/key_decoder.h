// Turns the bytes a terminal sends for a key into the PC keystroke the program expects: the
// terminal's own sequences (from its terminfo entry) first, then the common ESC [ and ESC O
// forms and the extended key reports, ESC followed by a key as Alt, and typed text as bytes of
// the typing port's code page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/code_page.h"
#include "platform/machine.h"

namespace platform {

// The scan code given to extended keys the PC keyboard has no code for here (Alt with a
// non-ASCII character, CSI sequences we do not know); no screen acts on it.
inline constexpr std::uint8_t UNLISTED_SCAN = 0xFF;

// A bare ESC, and the bytes of a sequence, are told apart by this pause after the last byte.
inline constexpr int ESCAPE_DELAY_MS = 25;

// One key sequence of the terminal and the keystroke it stands for.
struct KeySequence {
  char bytes[16];           // NUL-terminated
  std::uint8_t length = 0;  // the bytes before the NUL
  Keystroke key;
};

// The characters of the bytes 0x80 to 0xFF in an 8-bit locale, 0 for a byte that is none.
using UpperHalf = std::array<char32_t, 128>;

constexpr UpperHalf latin1_upper_half() {
  UpperHalf upper{};
  for (std::size_t i = 0; i < upper.size(); ++i) upper[i] = static_cast<char32_t>(0x80 + i);
  return upper;
}

// The terminal's own key sequences, read from terminfo once at start, and what its bytes
// above ASCII are in an 8-bit locale.
struct KeyTable {
  KeySequence entries[128];
  int count = 0;
  bool first_bytes[256] = {};  // bytes some sequence begins with; a typed letter is not one
  UpperHalf upper_half = latin1_upper_half();
  // The code page typed letters become bytes of: the typing port's, set when it is chosen.
  const CodePage* typing_page = &code_page_437();
};

// Adds a sequence; empty or overlong sequences and a full table are skipped.
void add_key_sequence(KeyTable& table, const char* bytes, Keystroke key);

// The terminfo key capabilities and the keystroke each means (function keys come from
// function_key_keystroke instead).
struct TerminfoKey {
  const char* capability;
  Keystroke key;
};
extern const TerminfoKey terminfo_keys[];
extern const int terminfo_key_count;

// The keystroke for terminfo's function key kf<n> (1..63), by the common numbering: 1-12 plain,
// 13-24 with Shift, 25-36 with Ctrl, 49-60 with Alt.
Keystroke function_key_keystroke(int n);

// How typed text above ASCII is read.
enum class KeyText : std::uint8_t {
  Utf8,          // the locale's text is UTF-8
  EightBit,      // an 8-bit locale: one byte a character, as the table's upper half has it
  Utf8OrLatin1,  // the C locale: UTF-8 where the bytes form it, else a byte a Latin-1 letter
};

enum class DecodeStatus : std::uint8_t {
  Key,       // `key` was decoded from the first `used` bytes
  Refused,   // the first `used` bytes are a character the code page does not have: beep
  NeedMore,  // the bytes may be the start of a longer sequence: wait for more or the delay
  Ignored,   // the first `used` bytes are the terminal talking (a control string, a mouse
             // report), not a key: swallowed without a sound
};

// What a sequence too long for the reader's buffer is, so the rest of it can be passed over.
enum class LongSequence : std::uint8_t {
  None,
  ControlString,    // ESC ] / P / _ / ^ / X ... up to ST (ESC \) or BEL
  ControlSequence,  // ESC [ (or ESC O) parameters ... up to the final byte: one unknown key
};

struct Decoded {
  DecodeStatus status;
  Keystroke key;
  std::size_t used;
};

// Decodes the first key of `bytes`. `timed_out` says no further byte came within the escape
// delay, so an incomplete sequence must be taken for what it is. `text` tells how typed text
// is encoded.
Decoded decode_key(const KeyTable& table, const std::uint8_t* bytes, std::size_t count,
                   bool timed_out, KeyText text);

// What the bytes begin, when decode_key waits for more of them.
LongSequence long_sequence(const std::uint8_t* bytes, std::size_t count);

}  // namespace platform
