// The program asked to end from outside (SIGTERM, SIGHUP, SIGINT): every wait that could
// last (a busy printer, a stalled terminal, a serial line draining) looks here and stops. One
// flag, set by a signal handler.
#pragma once

#include <csignal>

namespace platform {

namespace end_request_flag {
// The signal that asked the program to end, or 0; set by request_end alone.
inline volatile std::sig_atomic_t number = 0;
}  // namespace end_request_flag

// Notes the signal that asks the program to end; the first one counts. Safe in a signal
// handler.
inline void request_end(int signal_number) {
  if (end_request_flag::number == 0) end_request_flag::number = signal_number;
}
// The signal that asked the program to end, or 0.
inline int end_requested() {
  return end_request_flag::number;
}

}  // namespace platform
