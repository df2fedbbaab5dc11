// The terminal's start and restore.
#include "platform/terminal/terminal_setup.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/terminal_cursor.h"
#include "platform/terminal/terminal_output.h"

namespace platform {

namespace {

SCREEN* screen = nullptr;
bool up = false;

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
  screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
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
  start_cursor();
  return true;
}

void restore_terminal() {
  if (!up) return;
  up = false;
  reset_cursor();
  endwin();
  std::fflush(stdout);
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
