// Cursor shapes. With the extended Ss/Se capabilities the style is chosen by number (1
// blinking block, 3 blinking underline); without them the very visible cursor (cvvis) stands
// for the block, which on the Linux console is its block cursor. Everything goes out through
// the program's own write, which never hangs on a terminal that stopped reading.
#include "platform/terminal/terminal_cursor.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

#include "platform/terminal/terminal_output.h"

namespace platform {

namespace {

const char* set_style = nullptr;     // Ss, with the style number as its parameter
const char* reset_style = nullptr;   // Se
const char* invisible = nullptr;     // civis
const char* normal = nullptr;        // cnorm
const char* very_visible = nullptr;  // cvvis
bool shape_known = false;
CursorShape current = CursorShape::Underline;
bool style_changed = false;

void send_style(int style) {
  if (!set_style) return;
  write_to_terminal(tiparm(set_style, style));
  style_changed = true;
}

}  // namespace

void start_cursor() {
  set_style = terminfo_string("Ss");
  reset_style = terminfo_string("Se");
  invisible = terminfo_string("civis");
  normal = terminfo_string("cnorm");
  very_visible = terminfo_string("cvvis");
  shape_known = false;
  style_changed = false;
}

void show_cursor_shape(CursorShape shape) {
  if (shape_known && shape == current) return;
  shape_known = true;
  current = shape;
  switch (shape) {
    case CursorShape::Hidden:
      write_to_terminal(invisible);
      return;
    case CursorShape::Underline:
      write_to_terminal(normal);
      send_style(3);
      return;
    case CursorShape::Block:
      if (set_style) {
        write_to_terminal(normal);
        send_style(1);
      } else {
        write_to_terminal(very_visible ? very_visible : normal);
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
  write_to_terminal(normal);
  shape_known = false;
}

void forget_cursor_shape() {
  shape_known = false;
}

}  // namespace platform
