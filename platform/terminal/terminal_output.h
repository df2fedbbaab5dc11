// Straight to the terminal: its terminfo strings, and bytes written past the screen library.
#pragma once

#include <cstddef>

namespace platform {

// The terminal's string capability `name`, or nullptr where it has none.
const char* terminfo_string(const char* name);

// Opens the terminal again for the program's own writes, without blocking; before the first
// write. Where that fails, the writes go to standard output.
void open_terminal_output();
// Writes all the bytes: a short write, an interrupted one and a terminal that is full for
// now (even one left non-blocking by another program) get the rest as room comes. Once the
// program is asked to end, writes only what the terminal takes without waiting. A terminal
// that is gone is noticed by the key reader, not here.
void write_to_terminal(const char* bytes, std::size_t length);
// The same for a NUL-terminated text; nullptr writes nothing.
void write_to_terminal(const char* text);

}  // namespace platform
