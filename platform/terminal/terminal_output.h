// Straight to the terminal: its terminfo strings, and what goes to it put together in the
// program's own buffer and written past the screen library in one write, terminfo strings
// expanded as the terminal library expands them (parameters filled in, padding as the entry
// asks, never left as text).
#pragma once

#include <cstddef>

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

}  // namespace platform
