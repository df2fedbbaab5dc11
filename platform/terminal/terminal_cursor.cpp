// Cursor shapes. With the extended Ss/Se capabilities the style is chosen by number (1
// blinking block, 3 blinking underline); without them the very visible cursor (cvvis) stands
// for the block, which on the Linux console is its block cursor. Everything goes out through
// the program's own write, which never hangs on a terminal that stopped reading.
#include "platform/terminal/terminal_cursor.h"

namespace platform {

void TerminalCursor::put_style(int style) {
  if (!set_style_) return;
  output_.put_capability(set_style_, style);
  style_changed_ = true;
}

void TerminalCursor::start() {
  invisible_ = terminfo_string("civis");
  normal_ = terminfo_string("cnorm");
  very_visible_ = terminfo_string("cvvis");
  set_style_ = terminfo_string("Ss");
  reset_style_ = terminfo_string("Se");
  shape_known_ = false;
  style_changed_ = false;
}

void TerminalCursor::show(CursorShape shape) {
  if (shape_known_ && shape == current_) return;
  shape_known_ = true;
  current_ = shape;
  switch (shape) {
    case CursorShape::Hidden:
      output_.put_capability(invisible_);
      return;
    case CursorShape::Underline:
      output_.put_capability(normal_);
      put_style(3);
      return;
    case CursorShape::Block:
      if (set_style_ || !very_visible_) {
        output_.put_capability(normal_);
        put_style(1);
      } else {
        output_.put_capability(very_visible_);
      }
      return;
  }
}

void TerminalCursor::reset() {
  if (style_changed_) {
    if (reset_style_)
      output_.put_capability(reset_style_);
    else
      put_style(0);
  }
  if (shape_known_) output_.put_capability(normal_);
  output_.flush();
  shape_known_ = false;
}

}  // namespace platform
