// The terminal's output buffer and terminfo's padding.
#include "platform/terminal/terminal_buffer.h"

#include <curses.h>
#include <term.h>

#include "platform/terminal/terminal_output.h"

namespace platform {

namespace {

// Collects outgoing bytes in one buffer shared by the whole program; text and expanded terminfo
// strings alike pass through put_byte, and flush_terminal hands the collected bytes on and empties
// the buffer.
char output[8192];
std::size_t used = 0;

int put_one(int c) {
  put_byte(static_cast<char>(c));
  return c;
}

}  // namespace

void put_byte(char byte) {
  // Making room before storing keeps the index in range: byte 8193 first sends the 8192 waiting.
  if (used == sizeof output) flush_terminal();
  output[used++] = byte;
}

void put_text(const char* text) {
  if (!text) return;
  for (; *text; ++text) put_byte(*text);
}

void put_capability(const char* capability) {
  if (capability) tputs(capability, 1, put_one);
}

void put_capability(const char* capability, int first) {
  if (capability) put_capability(tiparm(capability, first));
}

void put_capability(const char* capability, int first, int second) {
  if (capability) put_capability(tiparm(capability, first, second));
}

void flush_terminal() {
  if (used == 0) return;
  write_to_terminal(output, used);
  used = 0;
}

}  // namespace platform
