// Signals while the screen is up: SIGTERM, SIGHUP and SIGINT from outside end the program,
// SIGWINCH tells of a new size and SIGCONT of a stop that is over. The handlers only note the
// signal and wake the key wait through a pipe; the restore and the redraw happen outside them.
#pragma once

#include <termios.h>

#include <cstddef>

namespace platform {

// Installs the handlers (before the screen starts, so the screen library keeps its hands off).
// False if the pipe cannot be made. SIGPIPE is the printer ports' to ignore.
bool install_signal_handlers();
// While `leave` is set (not nullptr), an end signal calls it in the handler itself: for code
// of the screen library that never looks at the request to end. It may only do what is safe
// in a signal handler.
void end_signals_end_at_once(void (*leave)(int signal_number));
// A death that can be caught (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL) gives the terminal
// back first: `bytes` (at most CRASH_RESTORE_BYTES, written as they are) and `modes` (nullptr:
// none known) are what the restore would put back, prepared beforehand, since the handler may
// use nothing but the system's safe calls. Then the process dies of the signal as it would
// have, core and exit status as usual.
inline constexpr std::size_t CRASH_RESTORE_BYTES = 512;
void restore_terminal_at_crash(const char* bytes, std::size_t length, const termios* modes);
// The terminal is given back the ordinary way: a death leaves it alone again.
void forget_terminal_at_crash();
// The end of the pipe to wait on beside the terminal.
int signal_wakeup_fd();
// Empties the pipe after a wake-up.
void drain_signal_wakeups();
// True once for each change of size since the last call.
bool take_resize();
// True once after the program was stopped and let go on (whoever had the terminal meanwhile
// may have changed its modes and screen).
bool take_continue();

}  // namespace platform
