// The bytes a network printer was sent and may not have printed: kept from the start of their
// paper line, and sent again, after a carriage return, on the next connection when the one
// they went through ends before the printer can have taken them.
#pragma once

#include <cstdint>

namespace platform {

// The most bytes held for a port; past that a byte waits until older ones count as printed.
inline constexpr int UNCONFIRMED_BYTES_HELD = 16384;
// Bytes the printer has acknowledged count as printed once the connection is seen standing
// this long after: a printer that hangs up on unread bytes does so at once.
inline constexpr int PRINTED_AFTER_MS = 250;

class UnconfirmedBytes {
 public:
  // A connection is made: what it is sent is counted from its first byte. Held bytes that
  // the last one may have lost are to be sent again first.
  void connected();
  // The connection stands at `now_ms`, with `unsent` of the bytes written to it not yet
  // acknowledged by the printer.
  void look(long long now_ms, long long unsent);
  // The printer closed the connection as one that has read everything it was sent.
  void all_printed();
  // The connection ended with bytes the printer may not have taken: they go again.
  void lost();

  // True while held bytes are to be sent again before any new one; the next of them in `byte`
  // (a carriage return first when they begin a line).
  bool resend_due(std::uint8_t& byte) const;
  // The byte resend_due gave was written.
  void resent();
  // Makes room for one more byte by letting go of bytes that count as printed; false when
  // every held byte may still be lost.
  bool make_room();
  // A new byte was written to the connection.
  void sent(std::uint8_t byte);

 private:
  void confirm(long long position);
  void drop(int count);

  std::uint8_t held_[UNCONFIRMED_BYTES_HELD];
  int count_ = 0;                  // bytes held
  int first_unconfirmed_ = 0;      // held_[0..first_unconfirmed_) count as printed
  bool line_start_ = true;         // held_[0] begins a paper line
  long long written_ = 0;          // bytes written to this connection
  long long held_from_ = 0;        // the connection's count at which held_[0] was written
  bool resending_ = false;         // held bytes are being sent again
  int resend_at_ = 0;              // the next held byte to send again; -1 for the carriage return
  long long candidate_ms_ = -1;    // when the connection was last seen, for the next confirm
  long long candidate_acked_ = 0;  // the bytes acknowledged then
};

}  // namespace platform
