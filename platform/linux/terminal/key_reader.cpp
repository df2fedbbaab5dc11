// Pending terminal bytes to keys, with the escape delay.
#include "platform/linux/terminal/key_reader.h"

#include <cstring>

#include "platform/scan_codes.h"

namespace platform {

void KeyReader::add_bytes(const std::uint8_t* bytes, std::size_t count, long long now_ms) {
  if (count > room()) count = room();
  // A long sequence ends at the latest with a pause; what comes after it is typed.
  if (count > 0 && now_ms - last_byte_ms_ >= ESCAPE_DELAY_MS) skipping_ = LongSequence::None;
  std::memcpy(bytes_ + count_, bytes, count);
  count_ += count;
  if (count > 0) last_byte_ms_ = now_ms;
}

int KeyReader::decode(long long now_ms) {
  constexpr std::size_t capacity = sizeof keys_ / sizeof keys_[0];
  int refused = 0;
  bool timed_out = now_ms - last_byte_ms_ >= ESCAPE_DELAY_MS;
  std::size_t start = 0;
  while (start < count_ && key_count_ < capacity) {
    if (!skip_long_sequence(start, timed_out)) break;
    if (start == count_) break;
    Decoded d = decode_key(table_, bytes_ + start, count_ - start, timed_out, text_);
    if (d.status == DecodeStatus::NeedMore) {
      // A sequence filling the whole buffer: what it is, is known; its rest is passed over.
      if (start > 0 || count_ < sizeof bytes_) break;
      skipping_ = long_sequence(bytes_, count_);
      if (skipping_ == LongSequence::None) {
        d = decode_key(table_, bytes_, count_, true, text_);
      } else {
        if (skipping_ == LongSequence::ControlSequence) push_key({0, UNLISTED_SCAN});
        d = {DecodeStatus::Ignored, {}, 2};
      }
    }
    if (d.status == DecodeStatus::Key) push_key(d.key);
    if (d.status == DecodeStatus::Refused) ++refused;
    start += d.used;
  }
  if (timed_out && start == count_) skipping_ = LongSequence::None;
  std::memmove(bytes_, bytes_ + start, count_ - start);
  count_ -= start;
  return refused;
}

void KeyReader::push_key(Keystroke key) {
  constexpr std::size_t capacity = sizeof keys_ / sizeof keys_[0];
  keys_[(first_key_ + key_count_) % capacity] = key;
  ++key_count_;
}

bool KeyReader::skip_long_sequence(std::size_t& start, bool timed_out) {
  while (skipping_ != LongSequence::None && start < count_) {
    std::uint8_t b = bytes_[start];
    if (skipping_ == LongSequence::ControlSequence) {
      // Parameters and intermediates go on; the final byte ends it; anything else is typed.
      if (b >= 0x20 && b <= 0x3F) {
        ++start;
        continue;
      }
      if (b >= 0x40 && b <= 0x7E) ++start;
      skipping_ = LongSequence::None;
    } else if (b == ascii::BELL) {
      ++start;
      skipping_ = LongSequence::None;
    } else if (b == ascii::ESC) {
      // ST ends the string; an ESC before anything else begins the next sequence.
      if (start + 1 == count_) {
        if (!timed_out) return false;
      } else if (bytes_[start + 1] == '\\') {
        start += 2;
      }
      skipping_ = LongSequence::None;
    } else {
      ++start;
    }
  }
  return true;
}

bool KeyReader::take(Keystroke& key) {
  if (key_count_ == 0) return false;
  key = keys_[first_key_];
  first_key_ = (first_key_ + 1) % (sizeof keys_ / sizeof keys_[0]);
  --key_count_;
  return true;
}

int KeyReader::ms_until_timeout(long long now_ms) const {
  if (count_ == 0) return -1;
  long long left = last_byte_ms_ + ESCAPE_DELAY_MS - now_ms;
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace platform
