// The rules for what the terminal shows: whether it is large enough, the message when it is
// not, and the cursor shape that video memory's cursor lines stand for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

bool terminal_fits(int width, int height);

// The message shown instead of the screen in a terminal that is too small: three lines, each
// NUL-terminated, naming the size needed and the size it has.
struct SizeMessage {
  char text[3][64];
};
SizeMessage size_message(int width, int height);

enum class CursorShape : std::uint8_t { Hidden, Underline, Block };

// Start line after end line hides the cursor; a cursor from the top line down is a block.
CursorShape cursor_shape(std::uint8_t start, std::uint8_t end);

}  // namespace platform
