// The terminal's cursor: shown or hidden, an underline or a block, through its terminfo strings and
// the cursor-style capability where terminfo has one, put in the terminal's buffer.
#pragma once

#include "platform/terminal/screen_rules.h"
#include "platform/terminal/terminal_output.h"

namespace platform {

class TerminalCursor {
 public:
  explicit TerminalCursor(TerminalOutput& output) : output_(output) {}

  // Learns what the terminal can do; after the screen library started.
  void start();
  // Gives the terminal the shape, when it differs from the one it has.
  void show(CursorShape shape);
  // Puts the terminal's own cursor style back; before the terminal is handed back.
  void reset();
  // The terminal's cursor may have been changed by someone else: the next shape is sent anew.
  void forget() { shape_known_ = false; }

 private:
  void put_style(int style);

  TerminalOutput& output_;
  const char* invisible_ = nullptr;     // civis
  const char* normal_ = nullptr;        // cnorm
  const char* very_visible_ = nullptr;  // cvvis
  const char* set_style_ = nullptr;     // Ss, with the style number as its parameter
  const char* reset_style_ = nullptr;   // Se
  bool shape_known_ = false;            // the terminal shows `current_`
  CursorShape current_ = CursorShape::Underline;
  bool style_changed_ = false;  // a style was set, so the terminal's own is put back
};

}  // namespace platform
