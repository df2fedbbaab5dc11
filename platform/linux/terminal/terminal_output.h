// Straight to the terminal: its terminfo strings, and what goes to it put together in the
// program's own buffer and written past the screen library in one write, terminfo strings
// expanded as the terminal library expands them (parameters filled in, padding as the entry
// asks, never left as text); the cursor's shape and the tone, which go out the same way.
#pragma once

#include <cstddef>

#include "platform/linux/terminal/screen_rules.h"

namespace platform {

// The terminal's string capability `name`, or nullptr where it has none.
const char* terminfo_string(const char* name);

class TerminalOutput {
 public:
  // Opens the terminal again for the program's own writes, without blocking; before the first
  // write. Where that fails, the writes go to standard output.
  void open();
  // Lets go of what `open` opened; the writes go to standard output again.
  void close();

  void put_byte(char byte);
  void put_text(const char* text);  // nullptr puts nothing
  // A terminfo string without parameters; nullptr puts nothing.
  void put_capability(const char* capability);
  // A terminfo string with one or two numeric parameters.
  void put_capability(const char* capability, int first);
  void put_capability(const char* capability, int first, int second);
  // Writes what was put since the last flush, in one write.
  void flush();

 private:
  // Writes all the bytes: a short write, an interrupted one and a terminal that is full for
  // now (even one left non-blocking by another program) get the rest as room comes. Once the
  // program is asked to end, writes only what the terminal takes without waiting. A terminal
  // that is gone is noticed by the key reader, not here.
  void write(const char* bytes, std::size_t length);
  bool room_now() const;
  void wait_for_room() const;

  static constexpr int STANDARD_OUTPUT = 1;
  // Where the bytes go: a description of the terminal of our own, opened without blocking, so
  // a terminal that stops reading never holds a write; standard output where the terminal
  // cannot be opened again.
  int fd_ = STANDARD_OUTPUT;
  bool nonblocking_ = false;
  char buffer_[8192];
  std::size_t used_ = 0;
};

// The terminal's cursor: shown or hidden, an underline or a block, through its terminfo strings
// and the cursor-style capability where terminfo has one, put in the terminal's buffer.
class TerminalCursor {
 public:
  explicit TerminalCursor(TerminalOutput& output) : output_(output) {}

  // Learns what the terminal can do; after the screen library started.
  void start();
  // Gives the terminal the shape, when it differs from the one it has.
  void show(CursorShape shape);
  // Puts the terminal's own cursor style back; before the terminal is handed back.
  void reset();
  // The terminal's cursor may have been changed by someone else: the next shape is sent anew.
  void forget() { shape_known_ = false; }

 private:
  void put_style(int style);

  TerminalOutput& output_;
  const char* invisible_ = nullptr;     // civis
  const char* normal_ = nullptr;        // cnorm
  const char* very_visible_ = nullptr;  // cvvis
  const char* set_style_ = nullptr;     // Ss, with the style number as its parameter
  const char* reset_style_ = nullptr;   // Se
  bool shape_known_ = false;            // the terminal shows `current_`
  CursorShape current_ = CursorShape::Underline;
  bool style_changed_ = false;  // a style was set, so the terminal's own is put back
};

// The speaker's tone in a terminal: on the Linux console its own tone of about 434 Hz for
// about a tenth of a second, elsewhere the terminal's bell.
class TerminalBeep {
 public:
  explicit TerminalBeep(TerminalOutput& output) : output_(output) {}

  // Decides once, after the screen library started, which way the tone is made.
  void start();
  // Sounds the tone after whatever the terminal's buffer holds.
  void sound();

 private:
  TerminalOutput& output_;
  bool linux_console_ = false;
  const char* bell_ = nullptr;  // the bell, or the flash where the terminal has no bell
  char console_bell_[40] = {};  // the console's bell at the tone's pitch and length
};

}  // namespace platform
