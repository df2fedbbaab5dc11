// Signal handlers that note the signal and write one byte to the wake-up pipe.
#include "platform/linux/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "platform/end_request.h"

namespace platform {

namespace {

// What the handlers note. A handler has no way to an object: this one record is all the
// state they may touch.
struct SignalNotes {
  int wakeup_pipe[2] = {-1, -1};
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  void (*volatile end_at_once)(int) = nullptr;
};

SignalNotes notes;

void note_signal(int number) {
  int saved_errno = errno;
  if (number == SIGWINCH)
    notes.resized = 1;
  else if (number == SIGCONT)
    notes.continued = 1;
  else
    request_end(number);
  if (number != SIGWINCH && number != SIGCONT && notes.end_at_once) notes.end_at_once(number);
  char byte = 0;
  [[maybe_unused]] ssize_t written = write(notes.wakeup_pipe[1], &byte, 1);
  errno = saved_errno;
}

}  // namespace

bool install_signal_handlers() {
  if (pipe2(notes.wakeup_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write to a terminal that stopped reading, or any other wait in the
  // system, comes back at the signal, and the one who waited sees the request to end.
  action.sa_flags = 0;
  for (int number : {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGCONT})
    sigaction(number, &action, nullptr);
  return true;
}

void end_signals_end_at_once(void (*leave)(int signal_number)) {
  notes.end_at_once = leave;
}

int signal_wakeup_fd() {
  return notes.wakeup_pipe[0];
}

void drain_signal_wakeups() {
  char bytes[64];
  while (read(notes.wakeup_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool take_resize() {
  if (!notes.resized) return false;
  notes.resized = 0;
  return true;
}

bool take_continue() {
  if (!notes.continued) return false;
  notes.continued = 0;
  return true;
}

}  // namespace platform
