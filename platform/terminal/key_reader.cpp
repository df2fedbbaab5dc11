// Pending terminal bytes to keys, with the escape delay.
#include "platform/terminal/key_reader.h"

#include <cstring>

namespace platform {

void KeyReader::add_bytes(const std::uint8_t* bytes, std::size_t count, long now_ms) {
  // Bytes beyond the room left are dropped. If none fit, the time of the last byte stays as it
  // was, so the escape delay still runs out.
  if (count > room()) count = room();
  std::memcpy(bytes_ + count_, bytes, count);
  count_ += count;
  if (count > 0) last_byte_ms_ = now_ms;
}

int KeyReader::decode(long now_ms) {
  constexpr std::size_t capacity = sizeof keys_ / sizeof keys_[0];
  int refused = 0;
  bool timed_out = now_ms - last_byte_ms_ >= ESCAPE_DELAY_MS;
  std::size_t start = 0;
  // With the key queue full, the remaining bytes wait here undecoded until a later call finds
  // room.
  while (start < count_ && key_count_ < capacity) {
    Decoded d = decode_key(table_, bytes_ + start, count_ - start, timed_out, utf8_);
    // An unfinished sequence stays in the buffer; a later call retries it with more bytes or with
    // timed_out set.
    if (d.status == DecodeStatus::NeedMore) break;
    if (d.status == DecodeStatus::Key) {
      // The queue is a ring: with 4 slots, first_key_ 3 and 2 keys held, the new key goes to slot
      // 1.
      keys_[(first_key_ + key_count_) % capacity] = d.key;
      ++key_count_;
    } else {
      ++refused;
    }
    start += d.used;
  }
  std::memmove(bytes_, bytes_ + start, count_ - start);
  count_ -= start;
  return refused;
}

bool KeyReader::take(Keystroke& key) {
  if (key_count_ == 0) return false;
  key = keys_[first_key_];
  first_key_ = (first_key_ + 1) % (sizeof keys_ / sizeof keys_[0]);
  --key_count_;
  return true;
}

void KeyReader::drop_oldest(std::size_t count) {
  if (count > key_count_) count = key_count_;
  first_key_ = (first_key_ + count) % (sizeof keys_ / sizeof keys_[0]);
  key_count_ -= count;
}

int KeyReader::ms_until_timeout(long now_ms) const {
  if (count_ == 0) return -1;
  long left = last_byte_ms_ + ESCAPE_DELAY_MS - now_ms;
  // Zero means that decode, called with the same time, already counts the delay as over.
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace platform
