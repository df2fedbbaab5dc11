// The terminal's start and restore.
#include "platform/terminal/terminal_setup.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/terminal_buffer.h"
#include "platform/terminal/terminal_cursor.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_signals.h"

namespace platform {

namespace {

SCREEN* screen = nullptr;
bool up = false;
termios shell_modes{};    // the terminal's modes before the program took it
termios program_modes{};  // the modes the program types in
bool modes_known = false;

bool in_foreground() {
  return tcgetpgrp(STDOUT_FILENO) == getpgrp();
}

// Sets the terminal's modes at once: waiting until queued output has gone out could last for
// ever on a terminal that stopped reading. A program in the background leaves the terminal
// alone rather than being stopped for touching it.
void set_modes(const termios& modes) {
  if (!modes_known || !in_foreground()) return;
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &before);
  while (tcsetattr(STDOUT_FILENO, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
  sigaction(SIGTTOU, &before, nullptr);
}

// An end signal while the screen library starts: it waits for a terminal that stopped reading
// without end, so the handler gives the shell its modes back and ends the program itself.
[[noreturn]] void end_during_start(int signal_number) {
  if (modes_known && in_foreground()) tcsetattr(STDOUT_FILENO, TCSANOW, &shell_modes);
  _exit(128 + signal_number);
}

// The full-screen state the screen library brought the terminal into at its first update:
// the alternate screen and the keypad's application mode.
void enter_full_screen() {
  put_capability(terminfo_string("smcup"));
  put_capability(terminfo_string("smkx"));
  flush_terminal();
}

void complain(const char* format, const char* detail) {
  std::fputs("RIBBONET.EXE: ", stderr);
  std::fprintf(stderr, format, detail);
  std::fputc('\n', stderr);
}

}  // namespace

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool check_terminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    complain("%s", "it must run in a terminal (standard input and output are not one)");
    return false;
  }
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    complain("%s", "TERM is not set; set it to the terminal's type, e.g. TERM=xterm-256color");
    return false;
  }
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    complain("the terminal type '%s' is not known here (no terminfo entry)", term);
    return false;
  }
  bool addressable = terminfo_string("cup") != nullptr;
  del_curterm(cur_term);
  if (!addressable) {
    complain("the terminal type '%s' cannot place the cursor", term);
    return false;
  }
  return true;
}

bool start_terminal() {
  // Ctrl-Z is a character the user types, never a stop; with the stop ignored the screen
  // library does not guard every update against it either (two system calls a key).
  signal(SIGTSTP, SIG_IGN);
  modes_known = tcgetattr(STDOUT_FILENO, &shell_modes) == 0;
  open_terminal_output();
  end_signals_end_at_once(end_during_start);
  screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    end_signals_end_at_once(nullptr);
    complain("%s", "the screen library could not start on this terminal");
    return false;
  }
  set_term(screen);
  up = true;
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // The application keypad mode makes the keys send what terminfo lists; keys are read by us.
  keypad(stdscr, TRUE);
  // Drawing is never cut short by typed keys: each key is answered by a complete screen.
  typeahead(-1);
  leaveok(stdscr, FALSE);
  // The library's first update brings the terminal into its full-screen state; from then on
  // the screen is drawn by ScreenOutput.
  refresh();
  end_signals_end_at_once(nullptr);
  if (modes_known) modes_known = tcgetattr(STDOUT_FILENO, &program_modes) == 0;
  start_cursor();
  return true;
}

bool resume_terminal() {
  // Let go on in the background, the program waits until it has the terminal again (the
  // SIGCONT of the shell's fg).
  if (!up || !in_foreground()) return false;
  set_modes(program_modes);
  enter_full_screen();
  forget_cursor_shape();
  return true;
}

// What the screen library's end did, through the program's own write: the cursor to the
// bottom line, out of the alternate screen and the keypad mode, then the shell's modes.
void restore_terminal() {
  if (!up) return;
  up = false;
  reset_cursor();
  put_capability(terminfo_string("cup"), LINES - 1, 0);
  put_capability(terminfo_string("rmcup"));
  put_byte('\r');
  put_capability(terminfo_string("rmkx"));
  flush_terminal();
  set_modes(shell_modes);
}

bool terminal_is_up() {
  return up;
}

void fatal_error(const char* message) {
  restore_terminal();
  std::fprintf(stderr, "RIBBONET.EXE: %s\n", message);
  std::exit(EXIT_FATAL);
}

}  // namespace platform
