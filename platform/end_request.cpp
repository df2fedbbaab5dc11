// The program asked to end from outside: one flag, set by a signal handler.
#include "platform/end_request.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t end_signal = 0;

}  // namespace

void request_end(int signal_number) {
  if (end_signal == 0) end_signal = signal_number;
}

int end_requested() {
  return end_signal;
}

}  // namespace platform
