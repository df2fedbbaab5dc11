// The bytes a network printer was sent and may not have printed, sent again from the start of
// their paper line when the connection they went through is lost.
#include "platform/linux/ports/unconfirmed_bytes.h"

#include <cstring>

#include "platform/scan_codes.h"

namespace platform {

void UnconfirmedBytes::connected() {
  written_ = 0;
  candidate_ms_ = -1;
  if (resending_) {
    // Every held byte goes again, the carriage return first when they begin a line.
    first_unconfirmed_ = 0;
    resend_at_ = line_start_ ? -1 : 0;
    held_from_ = line_start_ ? 1 : 0;
  } else {
    held_from_ = -count_;  // the held bytes went through the last connection
  }
}

void UnconfirmedBytes::look(long long now_ms, long long unsent) {
  if (candidate_ms_ >= 0 && now_ms - candidate_ms_ >= PRINTED_AFTER_MS) {
    confirm(candidate_acked_);
    candidate_ms_ = -1;
  }
  if (candidate_ms_ < 0) {
    candidate_ms_ = now_ms;
    candidate_acked_ = written_ - unsent;
  }
}

void UnconfirmedBytes::all_printed() {
  if (!resending_) confirm(written_);
  candidate_ms_ = -1;
}

void UnconfirmedBytes::lost() {
  candidate_ms_ = -1;
  if (first_unconfirmed_ < count_) resending_ = true;
}

bool UnconfirmedBytes::resend_due(std::uint8_t& byte) const {
  if (!resending_) return false;
  byte = resend_at_ < 0 ? ascii::CARRIAGE_RETURN : held_[resend_at_];
  return true;
}

void UnconfirmedBytes::resent() {
  ++written_;
  if (++resend_at_ >= count_) resending_ = false;
}

bool UnconfirmedBytes::make_room() {
  if (count_ < UNCONFIRMED_BYTES_HELD) return true;
  if (resending_ || first_unconfirmed_ == 0) return false;
  // The line is too long to be held from its start: it goes again from its first byte that
  // may be lost, without the carriage return that would put it at the wrong place.
  drop(first_unconfirmed_);
  line_start_ = false;
  return true;
}

void UnconfirmedBytes::sent(std::uint8_t byte) {
  held_[count_++] = byte;
  ++written_;
}

// Bytes before `position` of this connection are printed; the lines they end are let go.
void UnconfirmedBytes::confirm(long long position) {
  long long index = position - held_from_;
  if (index > count_) index = count_;
  if (index <= first_unconfirmed_) return;
  first_unconfirmed_ = static_cast<int>(index);
  int line_end = first_unconfirmed_ - 1;
  while (line_end >= 0 && held_[line_end] != ascii::LINE_FEED &&
         held_[line_end] != ascii::FORM_FEED)
    --line_end;
  if (line_end < 0) return;
  drop(line_end + 1);
  line_start_ = true;
}

void UnconfirmedBytes::drop(int count) {
  std::memmove(held_, held_ + count, static_cast<std::size_t>(count_ - count));
  count_ -= count;
  first_unconfirmed_ -= count;
  if (resending_) resend_at_ -= count;
  held_from_ += count;
}

}  // namespace platform
