// What goes to the terminal, put together in the program's own buffer and written in one
// write: plain bytes, and terminfo strings expanded as the terminal library expands them
// (parameters filled in, padding as the entry asks, never left as text).
#pragma once

#include <cstddef>

namespace platform {

void put_byte(char byte);
void put_text(const char* text);  // nullptr puts nothing
// A terminfo string without parameters; nullptr puts nothing.
void put_capability(const char* capability);
// A terminfo string with one or two numeric parameters.
void put_capability(const char* capability, int first);
void put_capability(const char* capability, int first, int second);
// Writes what was put since the last flush, in one write.
void flush_terminal();

}  // namespace platform
