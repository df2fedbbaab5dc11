// The terminal's size rule, its message, and the cursor shape rule.
#include "platform/terminal/screen_rules.h"

#include <cstdio>

#include "platform/machine.h"

namespace platform {

bool terminal_fits(int width, int height) {
  return width >= SCREEN_COLUMNS && height >= SCREEN_ROWS;
}

SizeMessage size_message(int width, int height) {
  SizeMessage message{};
  std::snprintf(message.text[0], sizeof message.text[0], "This terminal is %dx%d.", width, height);
  std::snprintf(message.text[1], sizeof message.text[1], "Ribbonette needs at least %dx%d.",
                SCREEN_COLUMNS, SCREEN_ROWS);
  std::snprintf(message.text[2], sizeof message.text[2], "Make it larger to go on.");
  return message;
}

CursorShape cursor_shape(std::uint8_t start, std::uint8_t end) {
  if (start > end) return CursorShape::Hidden;
  if (start == 0) return CursorShape::Block;
  return CursorShape::Underline;
}

}  // namespace platform
