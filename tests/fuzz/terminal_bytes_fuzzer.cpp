// The fuzz target for what a terminal may send: any bytes (broken escape sequences, stray
// UTF-8, pasted binary, the terminal's own answers) through the key reader. The keys must not
// depend on how the bytes were split between reads, no key may be the code-0 key the PC never
// gives, a control string (OSC, DCS, APC, PM, SOS) before the bytes must change none of their
// keys, an extended key report before them must be one key (with ESC before it too) and change
// none of theirs, the reader must always take more bytes, and nothing may read or write out of
// bounds.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/scan_codes.h"
#include "platform/linux/terminal/key_reader.h"

using platform::Keystroke;

namespace {

// The bytes of one session: more than the reader holds, as a long answer or paste may be.
constexpr std::size_t MAX_STREAM = 400;

// A few sequences as a terminfo entry gives them, with shared prefixes.
const platform::KeyTable& key_table() {
  static const platform::KeyTable table = [] {
    platform::KeyTable t;
    platform::add_key_sequence(t, "\x1bOP", {0, scan::F1});
    platform::add_key_sequence(t, "\x1b[11~", {0, scan::F1});
    platform::add_key_sequence(t, "\x1b[21~", {0, scan::F10});
    platform::add_key_sequence(t, "\x1b[A", {0, scan::UP});
    platform::add_key_sequence(t, "\x1b[2~", {0, scan::INS});
    platform::add_key_sequence(t, "\x1b[Z", {0, scan::SHIFT_TAB});
    platform::add_key_sequence(t, "\x7f", {8, 0});
    return t;
  }();
  return table;
}

struct Decoding {
  std::vector<Keystroke> keys;
  int refused = 0;
};

void take_all(platform::KeyReader& reader, long now, Decoding& out) {
  // The reader holds 64 keys at a time: decode again while it keeps making room.
  for (;;) {
    out.refused += reader.decode(now);
    Keystroke key;
    bool took = false;
    while (reader.take(key)) {
      out.keys.push_back(key);
      took = true;
    }
    if (!took) return;
  }
}

[[noreturn]] void finding(const char* what, const std::uint8_t* data, std::size_t size) {
  std::fprintf(stderr, "broken: %s; bytes:", what);
  for (std::size_t i = 0; i < size; ++i) std::fprintf(stderr, " %02x", data[i]);
  std::fprintf(stderr, "\n");
  std::abort();
}

// Feeds the bytes in reads of the given sizes (no more than the reader has room for), all
// within the escape delay, then lets the delay pass so an incomplete sequence at the end is
// taken as it stands.
Decoding decode_in_reads(const std::uint8_t* bytes, std::size_t size, platform::KeyText text,
                         const std::uint8_t* read_sizes, std::size_t sizes_count) {
  platform::KeyReader reader(key_table(), text);
  Decoding out;
  std::size_t at = 0;
  for (std::size_t r = 0; at < size; ++r) {
    std::size_t n = read_sizes ? 1 + read_sizes[r % sizes_count] % 5 : size;
    if (n > size - at) n = size - at;
    if (n > reader.room()) n = reader.room();
    if (n == 0) finding("the reader takes no more bytes", bytes, size);
    reader.add_bytes(bytes + at, n, 0);
    at += n;
    take_all(reader, 0, out);
  }
  take_all(reader, platform::ESCAPE_DELAY_MS, out);
  take_all(reader, 2 * platform::ESCAPE_DELAY_MS, out);
  return out;
}

bool same_keys(const Decoding& a, const Decoding& b) {
  if (a.refused != b.refused || a.keys.size() != b.keys.size()) return false;
  for (std::size_t i = 0; i < a.keys.size(); ++i)
    if (a.keys[i].ascii != b.keys[i].ascii || a.keys[i].scan != b.keys[i].scan) return false;
  return true;
}

// A control string the terminal might send, its text the session's bytes without the two that
// end one (BEL, ESC), then those bytes again: the string adds nothing to what is read.
std::vector<std::uint8_t> after_control_string(const std::uint8_t* bytes, std::size_t count,
                                               std::uint8_t choice) {
  static const char openers[] = {']', 'P', '_', '^', 'X'};
  std::vector<std::uint8_t> out = {0x1B, static_cast<std::uint8_t>(openers[choice % 5])};
  // Written out a few times over, so that some strings are longer than the reader holds.
  for (int copies = 1 + (choice >> 4) % 4; copies > 0; --copies)
    for (std::size_t i = 0; i < count; ++i)
      if (bytes[i] != 0x07 && bytes[i] != 0x1B) out.push_back(bytes[i]);
  if (choice & 8) {
    out.push_back(0x07);
  } else {
    out.push_back(0x1B);
    out.push_back('\\');
  }
  out.insert(out.end(), bytes, bytes + count);
  return out;
}

// An extended key report (ESC [ 27 ; m ; code ~ or ESC [ code ; m u) with a code and a
// modifier taken from the session's bytes.
std::vector<std::uint8_t> key_report(const std::uint8_t* bytes, std::size_t count,
                                     std::uint8_t choice) {
  unsigned code = 0;
  for (std::size_t i = 0; i < count && i < 3; ++i) code |= unsigned{bytes[i]} << (8 * i);
  code %= 0x120000;  // a few beyond Unicode too
  unsigned modifier = 1 + (choice >> 1) % 20;
  char text[40];
  int length = (choice & 0x80) ? std::snprintf(text, sizeof text, "\x1b[27;%u;%u~", modifier, code)
                               : std::snprintf(text, sizeof text, "\x1b[%u;%uu", code, modifier);
  return std::vector<std::uint8_t>(text, text + length);
}

Decoding joined(const Decoding& first, const Decoding& then) {
  Decoding out = first;
  out.keys.insert(out.keys.end(), then.keys.begin(), then.keys.end());
  out.refused += then.refused;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > MAX_STREAM + 1) return 0;
  // The first byte chooses how text is read: UTF-8, the C locale's UTF-8 or a byte a
  // character, or Latin-1.
  platform::KeyText text = (data[0] & 1)      ? platform::KeyText::Utf8
                           : (data[0] & 0x40) ? platform::KeyText::Utf8OrLatin1
                                              : platform::KeyText::EightBit;
  const std::uint8_t* bytes = data + 1;
  std::size_t count = size - 1;
  Decoding whole = decode_in_reads(bytes, count, text, nullptr, 0);
  Decoding split = decode_in_reads(bytes, count, text, bytes, count);
  for (const Keystroke& key : whole.keys)
    if (key.ascii == 0 && key.scan == 0) finding("a key with code 0 and scan code 0", data, size);
  if (!same_keys(whole, split))
    finding("the keys depend on how the bytes were split between reads", data, size);
  std::vector<std::uint8_t> talk = after_control_string(bytes, count, data[0]);
  if (!same_keys(whole, decode_in_reads(talk.data(), talk.size(), text, nullptr, 0)) ||
      !same_keys(whole, decode_in_reads(talk.data(), talk.size(), text, bytes, count)))
    finding("a byte of a control string reached the keys", data, size);
  // A key report is one key (or one refused character), and the bytes after it are their own.
  std::vector<std::uint8_t> report = key_report(bytes, count, data[0]);
  Decoding reported = decode_in_reads(report.data(), report.size(), text, nullptr, 0);
  if (reported.keys.size() + static_cast<std::size_t>(reported.refused) != 1)
    finding("a key report is not one key", data, size);
  // With ESC before it, as from a terminal that sends Alt so, it is one key still.
  std::vector<std::uint8_t> alt_report = {0x1B};
  alt_report.insert(alt_report.end(), report.begin(), report.end());
  if (decode_in_reads(alt_report.data(), alt_report.size(), text, bytes, count).keys.size() != 1)
    finding("ESC before a key report is not one key", data, size);
  report.insert(report.end(), bytes, bytes + count);
  if (!same_keys(joined(reported, whole),
                 decode_in_reads(report.data(), report.size(), text, bytes, count)))
    finding("a key report changed the keys after it", data, size);
  return 0;
}
