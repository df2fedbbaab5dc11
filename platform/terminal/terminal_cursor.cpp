// Cursor shapes. With the extended Ss/Se capabilities the style is chosen by number (1
// blinking block, 3 blinking underline); without them the very visible cursor (cvvis) stands
// for the block, which on the Linux console is its block cursor. Everything goes out through
// the program's own write, which never hangs on a terminal that stopped reading.
#include "platform/terminal/terminal_cursor.h"

#include "platform/terminal/terminal_buffer.h"
#include "platform/terminal/terminal_output.h"

namespace platform {

namespace {

struct CursorCapabilities {
  const char* invisible = nullptr;     // civis
  const char* normal = nullptr;        // cnorm
  const char* very_visible = nullptr;  // cvvis
  const char* set_style = nullptr;     // Ss, with the style number as its parameter
  const char* reset_style = nullptr;   // Se
};

CursorCapabilities caps;
bool shape_known = false;
CursorShape current = CursorShape::Underline;
bool style_changed = false;

void put_style(int style) {
  if (!caps.set_style) return;
  put_capability(caps.set_style, style);
  style_changed = true;
}

}  // namespace

void start_cursor() {
  caps.invisible = terminfo_string("civis");
  caps.normal = terminfo_string("cnorm");
  caps.very_visible = terminfo_string("cvvis");
  caps.set_style = terminfo_string("Ss");
  caps.reset_style = terminfo_string("Se");
  shape_known = false;
  style_changed = false;
}

void show_cursor_shape(CursorShape shape) {
  if (shape_known && shape == current) return;
  shape_known = true;
  current = shape;
  switch (shape) {
    case CursorShape::Hidden:
      put_capability(caps.invisible);
      return;
    case CursorShape::Underline:
      put_capability(caps.normal);
      put_style(3);
      return;
    case CursorShape::Block:
      if (caps.set_style || !caps.very_visible) {
        put_capability(caps.normal);
        put_style(1);
      } else {
        put_capability(caps.very_visible);
      }
      return;
  }
}

void reset_cursor() {
  if (style_changed) {
    if (caps.reset_style)
      put_capability(caps.reset_style);
    else
      put_style(0);
  }
  if (shape_known) put_capability(caps.normal);
  flush_terminal();
  shape_known = false;
}

void forget_cursor_shape() {
  shape_known = false;
}

}  // namespace platform
