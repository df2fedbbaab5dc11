// Terminfo strings and unbuffered writes to the terminal.
#include "platform/terminal/terminal_output.h"

#include <curses.h>
#include <errno.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

namespace platform {

const char* terminfo_string(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (!value || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

void write_to_terminal(const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void write_to_terminal(const char* text) {
  if (text) write_to_terminal(text, std::strlen(text));
}

}  // namespace platform
