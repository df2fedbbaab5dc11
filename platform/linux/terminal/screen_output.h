// Video memory shown in the terminal (as Unicode in a UTF-8 locale, else in the locale's own
// characters with ASCII and line-drawing stand-ins for the rest): at its top left, only the cells
// that changed since the terminal was last brought up to date, or the size message while the
// terminal is too small. The update is written as the terminal's own control sequences (from
// terminfo) in one write.
#pragma once

#include <cstddef>

#include "platform/code_page.h"
#include "platform/linux/terminal/terminal_setup.h"
#include "platform/machine.h"

namespace platform {

class ScreenOutput {
 public:
  ScreenOutput(Terminal& terminal, bool unicode)
      : terminal_(terminal), out_(terminal.output), unicode_(unicode) {}

  // Reads the terminal's capabilities; the terminal is set up by now.
  void start();
  // Brings the terminal up to date with video memory: cells, cursor place and shape.
  void present(const VideoMemory& video);
  // The same update put in the terminal's buffer, for what must follow it in the same write.
  void update(const VideoMemory& video);
  // The terminal has a new size; the next present draws everything again.
  void resized();
  // The terminal is large enough to show the screen.
  bool fits() const;
  // The code page the rows of typed text are shown through from now on.
  void typing_page(const CodePage& page);
  // While the terminal is too small: F9 was pressed (true) and the message asks whether to
  // leave, or the question was answered otherwise (false).
  void ask_exit(bool asked);

 private:
  // The capabilities the screen is drawn with, read once the terminal is set up.
  struct Capabilities {
    const char* cup = nullptr;       // moves the cursor to a row and column
    bool ansi_cup = false;           // cup is ESC [ row ; column H, counted from one
    const char* clear = nullptr;     // clears the screen
    const char* sgr0 = nullptr;      // normal video
    const char* rev = nullptr;       // reverse video
    const char* smacs = nullptr;     // into the line-drawing set
    const char* rmacs = nullptr;     // out of it
    const char* acsc = nullptr;      // pairs of VT100 letter and the terminal's own character
    bool last_cell_scrolls = false;  // writing the bottom-right cell scrolls the screen
  };

  char terminal_line_art(char letter) const;
  void show_size_message();
  void draw_cell(int row, int column, Cell cell, bool typed);
  bool draw_typed_letter(std::uint8_t byte);
  void move_to(int row, int column);
  void set_reverse(bool reverse);
  void set_line_art(bool on);

  Terminal& terminal_;
  TerminalOutput& out_;
  bool unicode_;
  Capabilities caps_;
  // Without Unicode: each byte's character in the locale's own set, where the set has it.
  char locale_bytes_[256][LOCALE_CHARACTER_BYTES]{};
  std::uint8_t locale_length_[256]{};
  Cell shown_[SCREEN_ROWS][SCREEN_COLUMNS]{};  // what the terminal shows now
  bool shown_typed_[SCREEN_ROWS]{};            // its rows shown through the typing page
  const CodePage* typing_page_ = &code_page_437();
  bool shown_valid_ = false;                   // false: the terminal shows something else
  bool message_shown_ = false;                 // the size message is on the terminal
  SizeHelp size_help_;                         // what the size message says beside the sizes
  std::uint8_t shown_cursor_[4]{};             // cursor row, column, start and end line shown

  // Where the terminal's cursor stands after what was written, -1 when not known.
  int at_row_ = -1;
  int at_column_ = -1;
  int reverse_ = -1;   // reverse video on (1), off (0), not known (-1)
  int line_art_ = -1;  // the line-drawing set on (1), off (0), not known (-1)
};

}  // namespace platform
