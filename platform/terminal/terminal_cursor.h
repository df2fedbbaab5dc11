// The terminal's cursor: shown or hidden, an underline or a block, through its terminfo strings and
// the cursor-style capability where terminfo has one, put in the terminal's buffer.
#pragma once

#include "platform/terminal/screen_rules.h"

namespace platform {

// Learns what the terminal can do; after the screen library started.
void start_cursor();
// Gives the terminal the shape, when it differs from the one it has.
void show_cursor_shape(CursorShape shape);
// Puts the terminal's own cursor style back; before the terminal is handed back.
void reset_cursor();
// The terminal's cursor may have been changed by someone else: the next shape is sent anew.
void forget_cursor_shape();

}  // namespace platform
