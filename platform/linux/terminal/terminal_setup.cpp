// The terminal's start and restore.
#include "platform/linux/terminal/terminal_setup.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/system/ignore_signal.h"
#include "platform/linux/system/program_name.h"
#include "platform/linux/terminal/terminal_signals.h"

namespace platform {

namespace {

// The terminal being started, for the one signal handler that must give its modes back
// itself (see end_during_start).
const Terminal* starting = nullptr;

// The terminal's mode 1036: Alt (Meta) sends ESC before the key. Kept, set, and put back as
// it was kept.
constexpr const char* SAVE_ALT_KEY = "\x1b[?1036s";
constexpr const char* ALT_KEY_AS_ESCAPE = "\x1b[?1036h";
constexpr const char* RESTORE_ALT_KEY = "\x1b[?1036r";

bool in_foreground() {
  return tcgetpgrp(STDOUT_FILENO) == getpgrp();
}

void complain(const char* format, const char* detail) {
  std::fprintf(stderr, "%s: ", program_name());
  std::fprintf(stderr, format, detail);
  std::fputc('\n', stderr);
}

// The bytes a crash writes to give the terminal back, expanded while it is safe to.
struct CrashBytes {
  char bytes[CRASH_RESTORE_BYTES];
  std::size_t length = 0;
};

CrashBytes* expanding_crash = nullptr;

int put_crash_byte(int c) {
  if (expanding_crash->length < sizeof expanding_crash->bytes)
    expanding_crash->bytes[expanding_crash->length++] = static_cast<char>(c);
  return c;
}

void put_crash_capability(CrashBytes& into, const char* capability) {
  if (!capability) return;
  expanding_crash = &into;
  tputs(capability, 1, put_crash_byte);
  expanding_crash = nullptr;
}

}  // namespace

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

KeyText locale_key_text() {
  if (locale_is_utf8()) return KeyText::Utf8;
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  if (name && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0))
    return KeyText::Utf8OrLatin1;
  return KeyText::EightBit;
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
  // What the terminal did with Alt is kept (where it can keep a mode) for the end.
  const char* term = std::getenv("TERM");
  const char* session = std::getenv("STY");
  in_screen_session_ = session && *session && term && std::strncmp(term, "screen", 6) == 0;
  put_alt_key_mode(SAVE_ALT_KEY);
  alt_key_as_escape();
  push_undo(&Terminal::give_back_alt_key);
  cursor.start();
  push_undo(&Terminal::reset_cursor);
  beep.start();
  restore_at_crash();
  return true;
}

// The restore's bytes, the last step's first as restore() puts them, for a crash to write:
// the terminal's own cursor style and a visible cursor, Alt as it was kept, the bottom line
// and out of the full screen; the modes with them.
void Terminal::restore_at_crash() {
  CrashBytes crash;
  const char* reset_style = terminfo_string("Se");
  const char* set_style = terminfo_string("Ss");
  if (reset_style)
    put_crash_capability(crash, reset_style);
  else if (set_style)
    put_crash_capability(crash, tiparm(set_style, 0));
  put_crash_capability(crash, terminfo_string("cnorm"));
  if (in_screen_session_) put_crash_capability(crash, "\x1bP");
  put_crash_capability(crash, RESTORE_ALT_KEY);
  if (in_screen_session_) put_crash_capability(crash, "\x1b\\");
  const char* place = terminfo_string("cup");
  if (place) put_crash_capability(crash, tiparm(place, LINES - 1, 0));
  put_crash_capability(crash, terminfo_string("rmcup"));
  put_crash_capability(crash, "\r");
  put_crash_capability(crash, terminfo_string("rmkx"));
  restore_terminal_at_crash(crash.bytes, crash.length, modes_known_ ? &shell_modes_ : nullptr);
}

void Terminal::restore() {
  if (undo_count_ > 0) forget_terminal_at_crash();
  while (undo_count_ > 0) (this->*undo_[--undo_count_])();
}

bool Terminal::resume() {
  // Let go on in the background, the program waits until it has the terminal again (the
  // SIGCONT of the shell's fg).
  if (!up_ || !in_foreground()) return false;
  set_modes(program_modes_);
  enter_full_screen();
  alt_key_as_escape();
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

void Terminal::give_back_alt_key() {
  put_alt_key_mode(RESTORE_ALT_KEY);
  output.flush();
}

// Inside a GNU screen session the keys come from the terminal screen runs in, which screen
// does not ask for the mode itself: the request goes to that terminal in screen's
// pass-through string (ESC P ... ESC \), which screen writes to it as it stands.
void Terminal::put_alt_key_mode(const char* sequence) {
  if (in_screen_session_) output.put_text("\x1bP");
  output.put_text(sequence);
  if (in_screen_session_) output.put_text("\x1b\\");
}

// A key struck with Alt comes as ESC and the key, never as the character with its eighth bit
// set (which would be typed as a letter the user did not see on the key). Terminals that do
// not know the mode pass over it.
void Terminal::alt_key_as_escape() {
  put_alt_key_mode(ALT_KEY_AS_ESCAPE);
  output.flush();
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
