// Video memory shown in the terminal: at its top left, only the cells that changed since the
// terminal was last brought up to date, or the size message while the terminal is too small.
#pragma once

#include "platform/machine.h"

namespace platform {

class ScreenOutput {
 public:
  explicit ScreenOutput(bool unicode) : unicode_(unicode) {}

  // Brings the terminal up to date with video memory: cells, cursor place and shape.
  void present(const VideoMemory& video);
  // The terminal has a new size; the next present draws everything again.
  void resized();
  // The terminal is large enough to show the screen.
  bool fits() const;

 private:
  void draw_cell(int row, int column, Cell cell);
  void show_size_message();

  bool unicode_;
  Cell shown_[SCREEN_ROWS][SCREEN_COLUMNS]{};  // what the terminal shows now
  bool shown_valid_ = false;                   // false: the terminal shows something else
  bool message_shown_ = false;                 // the size message is on the terminal
  std::uint8_t shown_cursor_[4]{};             // cursor row, column, start and end line shown
};

}  // namespace platform
