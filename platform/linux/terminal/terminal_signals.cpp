// Signal handlers that note the signal and write one byte to the wake-up pipe.
#include "platform/linux/terminal/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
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

// What a crash writes and sets before the process dies; armed while the terminal is the
// program's.
struct CrashRestore {
  char bytes[CRASH_RESTORE_BYTES];
  std::size_t length = 0;
  termios modes{};
  bool modes_known = false;
  volatile std::sig_atomic_t armed = 0;
};

CrashRestore crash;

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// The terminal back as it was, then the death the signal brings. Only calls that are safe in
// a signal handler: the bytes were expanded before. The handler is gone once it runs
// (SA_RESETHAND) and the signal is held until it returns: raised again, it then ends the
// process by its default action, and a fault that comes again meets the default too.
void restore_at_crash(int number) {
  if (crash.armed) {
    crash.armed = 0;
    // A terminal that stopped reading is not waited for.
    pollfd room{STDOUT_FILENO, POLLOUT, 0};
    if (poll(&room, 1, 0) == 1 && (room.revents & POLLOUT) != 0) {
      for (std::size_t done = 0; done < crash.length;) {
        ssize_t written = write(STDOUT_FILENO, crash.bytes + done, crash.length - done);
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
      }
    }
    if (crash.modes_known && tcgetpgrp(STDOUT_FILENO) == getpgrp())
      tcsetattr(STDOUT_FILENO, TCSANOW, &crash.modes);
  }
  raise(number);
}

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

void restore_terminal_at_crash(const char* bytes, std::size_t length, const termios* modes) {
  crash.armed = 0;
  crash.length = length < sizeof crash.bytes ? length : sizeof crash.bytes;
  std::memcpy(crash.bytes, bytes, crash.length);
  crash.modes_known = modes != nullptr;
  if (modes != nullptr) crash.modes = *modes;
  crash.armed = 1;
  struct sigaction action {};
  action.sa_handler = restore_at_crash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int number : CRASH_SIGNALS) sigaction(number, &action, nullptr);
}

void forget_terminal_at_crash() {
  crash.armed = 0;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int number : CRASH_SIGNALS) sigaction(number, &action, nullptr);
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
