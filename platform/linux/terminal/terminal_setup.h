// Taking the terminal over and giving it back: the checks before the screen is touched, the
// start of the screen library, and the restore that every way out goes through.
#pragma once

#include <termios.h>

#include "platform/linux/terminal/key_decoder.h"
#include "platform/linux/terminal/key_reader.h"
#include "platform/linux/terminal/terminal_output.h"

namespace platform {

// Exit code when the program cannot start on this terminal.
inline constexpr int EXIT_NO_TERMINAL = 3;
// Exit code when the terminal goes away or a fatal error ends the program.
inline constexpr int EXIT_FATAL = 1;

// Checks stdin and stdout are a terminal and TERM names one that can place the cursor. On
// failure writes the reason to stderr (the screen is still untouched) and returns false.
bool check_terminal();
// The locale's text is UTF-8.
bool locale_is_utf8();
// How the terminal's typed text is read in the locale: as the locale's own encoding, and in
// the C (or POSIX) locale, which names none, as UTF-8 where the bytes form it.
KeyText locale_key_text();

// The terminal as the program holds it: its output, cursor and tone, and every change the
// set-up made to it, each with its undo.
class Terminal {
 public:
  Terminal() : cursor(output), beep(output) {}
  // However the program ends, what is still set up is given back.
  ~Terminal() { restore(); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Starts the screen library on the terminal; false (with a message on stderr) if it fails,
  // and then whatever was already changed is given back.
  bool start();
  // Gives the terminal back as it was: every step of the set-up undone, the last first
  // (cursor style and shape, the full screen, the modes). Safe to call more than once and
  // from any way out; never waits for a terminal that stopped reading once the program is
  // asked to end.
  void restore();
  // After a stop from outside: the program's modes and the full-screen state again, when the
  // program has the terminal (is in the foreground); then the caller draws the whole screen
  // anew.
  bool resume();
  // True between start and restore.
  bool is_up() const { return up_; }
  // After start: a terminal smaller than the screen that shows it takes size requests (it
  // answers the question of its size) is asked for 80x25, a wider or taller side kept, and for
  // its old size back when it is given back. What the user types meanwhile goes to the reader.
  void ask_for_screen_size(KeyReader& reader);

  TerminalOutput output;
  TerminalCursor cursor;
  TerminalBeep beep;

 private:
  using Undo = void (Terminal::*)();
  void push_undo(Undo undo);
  // The undoes, one for each step of the set-up.
  void give_back_modes();
  void close_output();
  void leave_full_screen();
  void reset_cursor();
  void give_back_alt_key();
  void give_back_size();

  void enter_full_screen();
  void alt_key_as_escape();
  void put_alt_key_mode(const char* sequence);
  void set_modes(const termios& modes);
  void restore_at_crash();
  [[noreturn]] static void end_during_start(int signal_number);

  Undo undo_[8]{};
  int undo_count_ = 0;
  bool up_ = false;
  termios shell_modes_{};    // the terminal's modes before the program took it
  termios program_modes_{};  // the modes the program types in
  bool modes_known_ = false;
  bool in_screen_session_ = false;  // in GNU screen: modes of the terminal it runs in pass by it
  int old_rows_ = 0;                // the terminal's size before it was asked for the screen's
  int old_columns_ = 0;
  int asked_rows_ = 0;  // the size asked for
  int asked_columns_ = 0;
};

}  // namespace platform
