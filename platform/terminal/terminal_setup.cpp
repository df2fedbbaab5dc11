// The terminal's start and restore.
#include "platform/terminal/terminal_setup.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ignore_signal.h"
#include "platform/program_name.h"
#include "platform/terminal/terminal_signals.h"

namespace platform {

namespace {

// The terminal being started, for the one signal handler that must give its modes back
// itself (see end_during_start).
const Terminal* starting = nullptr;

bool in_foreground() {
  return tcgetpgrp(STDOUT_FILENO) == getpgrp();
}

void complain(const char* format, const char* detail) {
  std::fprintf(stderr, "%s: ", program_name());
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

void Terminal::push_undo(Undo undo) {
  if (undo_count_ < static_cast<int>(sizeof undo_ / sizeof undo_[0])) undo_[undo_count_++] = undo;
}

// An end signal while the screen library starts: it waits for a terminal that stopped reading
// without end, so the handler gives the shell its modes back and ends the program itself.
void Terminal::end_during_start(int signal_number) {
  if (starting && starting->modes_known_ && in_foreground())
    tcsetattr(STDOUT_FILENO, TCSANOW, &starting->shell_modes_);
  _exit(128 + signal_number);
}

bool Terminal::start() {
  // Ctrl-Z is a character the user types, never a stop; with the stop ignored the screen
  // library does not guard every update against it either (two system calls a key). It stays
  // ignored to the end of the process, also while the queues' sheets are finished after the
  // terminal is given back.
  ignore_signal(SIGTSTP);
  modes_known_ = tcgetattr(STDOUT_FILENO, &shell_modes_) == 0;
  push_undo(&Terminal::give_back_modes);
  output.open();
  push_undo(&Terminal::close_output);
  starting = this;
  end_signals_end_at_once(end_during_start);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    end_signals_end_at_once(nullptr);
    starting = nullptr;
    complain("%s", "the screen library could not start on this terminal");
    restore();
    return false;
  }
  set_term(screen);
  up_ = true;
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
  push_undo(&Terminal::leave_full_screen);
  end_signals_end_at_once(nullptr);
  starting = nullptr;
  if (modes_known_) modes_known_ = tcgetattr(STDOUT_FILENO, &program_modes_) == 0;
  cursor.start();
  push_undo(&Terminal::reset_cursor);
  beep.start();
  return true;
}

void Terminal::restore() {
  while (undo_count_ > 0) (this->*undo_[--undo_count_])();
}

bool Terminal::resume() {
  // Let go on in the background, the program waits until it has the terminal again (the
  // SIGCONT of the shell's fg).
  if (!up_ || !in_foreground()) return false;
  set_modes(program_modes_);
  enter_full_screen();
  cursor.forget();
  return true;
}

void Terminal::give_back_modes() {
  set_modes(shell_modes_);
}

void Terminal::close_output() {
  output.close();
}

// What the screen library's end did, through the program's own write: the cursor to the
// bottom line, out of the alternate screen and the keypad mode.
void Terminal::leave_full_screen() {
  up_ = false;
  output.put_capability(terminfo_string("cup"), LINES - 1, 0);
  output.put_capability(terminfo_string("rmcup"));
  output.put_byte('\r');
  output.put_capability(terminfo_string("rmkx"));
  output.flush();
}

void Terminal::reset_cursor() {
  cursor.reset();
}

// The full-screen state the screen library brought the terminal into at its first update:
// the alternate screen and the keypad's application mode.
void Terminal::enter_full_screen() {
  output.put_capability(terminfo_string("smcup"));
  output.put_capability(terminfo_string("smkx"));
  output.flush();
}

// Sets the terminal's modes at once: waiting until queued output has gone out could last for
// ever on a terminal that stopped reading. A program in the background leaves the terminal
// alone rather than being stopped for touching it.
void Terminal::set_modes(const termios& modes) {
  if (!modes_known_ || !in_foreground()) return;
  struct sigaction before {};
  ignore_signal(SIGTTOU, &before);
  while (tcsetattr(STDOUT_FILENO, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
  sigaction(SIGTTOU, &before, nullptr);
}

}  // namespace platform
