// Cursor shapes. With the extended Ss/Se capabilities the style is chosen by number (1
// blinking block, 3 blinking underline); without them the very visible cursor (cvvis) stands
// for the block, which on the Linux console is its block cursor.
#include "platform/terminal/terminal_cursor.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

#include "platform/terminal/terminal_output.h"

namespace platform {

namespace {

const char* set_style = nullptr;    // Ss, with the style number as its parameter
const char* reset_style = nullptr;  // Se
bool shape_known = false;
CursorShape current = CursorShape::Underline;
bool style_changed = false;

void send_style(int style) {
  if (!set_style) return;
  // Straight to the terminal: the screen library has flushed its own output by now.
  write_to_terminal(tiparm(set_style, style));
  style_changed = true;
}

}  // namespace

void start_cursor() {
  set_style = terminfo_string("Ss");
  reset_style = terminfo_string("Se");
  shape_known = false;
  style_changed = false;
}

void show_cursor_shape(CursorShape shape) {
  if (shape_known && shape == current) return;
  shape_known = true;
  current = shape;
  switch (shape) {
    case CursorShape::Hidden:
      curs_set(0);
      return;
    case CursorShape::Underline:
      curs_set(1);
      send_style(3);
      return;
    case CursorShape::Block:
      if (set_style) {
        curs_set(1);
        send_style(1);
      } else {
        curs_set(2);
      }
      return;
  }
}

void reset_cursor() {
  if (style_changed) {
    if (reset_style)
      write_to_terminal(reset_style);
    else
      send_style(0);
  }
  curs_set(1);
  shape_known = false;
}

}  // namespace platform
