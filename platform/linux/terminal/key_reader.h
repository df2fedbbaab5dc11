// The bytes read from the terminal waiting to become keys, and the keys decoded from them.
// Time is given by the caller in milliseconds, so the escape delay can be tested without a clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/linux/terminal/key_decoder.h"
#include "platform/machine.h"

namespace platform {

class KeyReader {
 public:
  KeyReader(const KeyTable& table, KeyText text) : table_(table), text_(text) {}

  // Room for more bytes; the caller reads no more than this.
  std::size_t room() const { return sizeof bytes_ - count_; }
  void add_bytes(const std::uint8_t* bytes, std::size_t count, long long now_ms);

  // Decodes what it can; a sequence still incomplete when the escape delay has passed since
  // its last byte is taken as it stands. Returns how many typed characters the code page does
  // not have (each wants a beep).
  int decode(long long now_ms);
  bool take(Keystroke& key);
  bool has_key() const { return key_count_ > 0; }
  // Milliseconds until an incomplete sequence times out, or -1 when none waits.
  int ms_until_timeout(long long now_ms) const;
  void drop_keys() { key_count_ = 0; }

 private:
  // Passes over the rest of a sequence too long for the buffer; false while it goes on past
  // the bytes there are.
  bool skip_long_sequence(std::size_t& start, bool timed_out);
  void push_key(Keystroke key);

  const KeyTable& table_;
  KeyText text_;
  std::uint8_t bytes_[256]{};  // undecoded bytes, oldest first
  std::size_t count_ = 0;
  long long last_byte_ms_ = 0;  // when the newest byte came
  // A sequence longer than the buffer whose rest is being passed over, until its end or until
  // the delay passes without a byte.
  LongSequence skipping_ = LongSequence::None;
  Keystroke keys_[64]{};  // decoded keys, a ring
  std::size_t first_key_ = 0;
  std::size_t key_count_ = 0;
};

}  // namespace platform
