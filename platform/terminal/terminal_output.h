// Straight to the terminal: its terminfo strings, and bytes written past the screen library.
#pragma once

#include <cstddef>

namespace platform {

// The terminal's string capability `name`, or nullptr where it has none.
const char* terminfo_string(const char* name);

// Writes all the bytes (retrying a short or interrupted write); a terminal that is gone is
// noticed by the key reader, not here.
void write_to_terminal(const char* bytes, std::size_t length);
// The same for a NUL-terminated text; nullptr writes nothing.
void write_to_terminal(const char* text);

}  // namespace platform
