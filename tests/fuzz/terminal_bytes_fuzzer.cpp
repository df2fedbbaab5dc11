// The fuzz target for what a terminal may send: any bytes (broken escape sequences, stray
// UTF-8, pasted binary) through the key reader. The keys must not depend on how the bytes
// were split between reads, no key may be the code-0 key the PC never gives, and nothing may
// read or write out of bounds.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/scan_codes.h"
#include "platform/terminal/key_reader.h"

using platform::Keystroke;

namespace {

// Fewer bytes than the reader holds, so a read never has to wait for room.
constexpr std::size_t MAX_STREAM = 200;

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

// Feeds the bytes in reads of the given sizes, all within the escape delay, then lets the
// delay pass so an incomplete sequence at the end is taken as it stands.
Decoding decode_in_reads(const std::uint8_t* bytes, std::size_t size, bool utf8,
                         const std::uint8_t* read_sizes) {
  platform::KeyReader reader(key_table(), utf8);
  Decoding out;
  std::size_t at = 0;
  for (std::size_t r = 0; at < size; ++r) {
    std::size_t n = read_sizes ? 1 + read_sizes[r % size] % 5 : size;
    if (n > size - at) n = size - at;
    reader.add_bytes(bytes + at, n, 0);
    at += n;
    take_all(reader, 0, out);
  }
  take_all(reader, platform::ESCAPE_DELAY_MS, out);
  take_all(reader, 2 * platform::ESCAPE_DELAY_MS, out);
  return out;
}

[[noreturn]] void finding(const char* what, const std::uint8_t* data, std::size_t size) {
  std::fprintf(stderr, "broken: %s; bytes:", what);
  for (std::size_t i = 0; i < size; ++i) std::fprintf(stderr, " %02x", data[i]);
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > MAX_STREAM + 1) return 0;
  bool utf8 = (data[0] & 1) != 0;
  const std::uint8_t* bytes = data + 1;
  std::size_t count = size - 1;
  Decoding whole = decode_in_reads(bytes, count, utf8, nullptr);
  Decoding split = decode_in_reads(bytes, count, utf8, bytes);
  for (const Keystroke& key : whole.keys)
    if (key.ascii == 0 && key.scan == 0) finding("a key with code 0 and scan code 0", data, size);
  bool same = whole.refused == split.refused && whole.keys.size() == split.keys.size();
  for (std::size_t i = 0; same && i < whole.keys.size(); ++i)
    same = whole.keys[i].ascii == split.keys[i].ascii && whole.keys[i].scan == split.keys[i].scan;
  if (!same) finding("the keys depend on how the bytes were split between reads", data, size);
  return 0;
}
