// Drawing video memory with the terminal's own control sequences.
#include "platform/terminal/screen_output.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

#include "platform/terminal/cell_glyphs.h"
#include "platform/terminal/screen_rules.h"
#include "platform/terminal/terminal_buffer.h"
#include "platform/terminal/terminal_cursor.h"
#include "platform/terminal/terminal_output.h"

namespace platform {

namespace {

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

Capabilities caps;

bool flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

// The VT100 letter of each line-drawing character, as terminfo's acsc names them.
char vt100_letter(LineArt art) {
  switch (art) {
    case LineArt::None:
      return 0;
    case LineArt::HorizontalLine:
      return 'q';
    case LineArt::VerticalLine:
      return 'x';
    case LineArt::UpperLeft:
      return 'l';
    case LineArt::UpperRight:
      return 'k';
    case LineArt::LowerLeft:
      return 'm';
    case LineArt::LowerRight:
      return 'j';
    case LineArt::LeftTee:
      return 't';
    case LineArt::RightTee:
      return 'u';
    case LineArt::TopTee:
      return 'w';
    case LineArt::BottomTee:
      return 'v';
    case LineArt::Cross:
      return 'n';
    case LineArt::LightShade:
      return 'h';
    case LineArt::MediumShade:
      return 'a';
    case LineArt::Block:
      return '0';
    case LineArt::LeftArrow:
      return ',';
    case LineArt::RightArrow:
      return '+';
    case LineArt::UpArrow:
      return '-';
    case LineArt::DownArrow:
      return '.';
    case LineArt::Diamond:
      return '`';
    case LineArt::Degree:
      return 'f';
    case LineArt::PlusMinus:
      return 'g';
    case LineArt::Bullet:
      return '~';
    case LineArt::LessEqual:
      return 'y';
    case LineArt::GreaterEqual:
      return 'z';
    case LineArt::Pi:
      return '{';
    case LineArt::Sterling:
      return '}';
  }
  return 0;
}

// The terminal's character for a line-drawing letter, or 0 when it has none.
char terminal_line_art(char letter) {
  if (!letter || !caps.acsc || !caps.smacs) return 0;
  for (const char* pair = caps.acsc; pair[0] && pair[1]; pair += 2)
    if (pair[0] == letter) return pair[1];
  return 0;
}

bool reverse_video(std::uint8_t attribute) {
  return (attribute & 0x70) != 0;
}

bool same(Cell a, Cell b) {
  return a.character == b.character && a.attribute == b.attribute;
}

}  // namespace

void ScreenOutput::start() {
  caps.cup = terminfo_string("cup");
  caps.ansi_cup = caps.cup && std::strcmp(caps.cup, "\x1b[%i%p1%d;%p2%dH") == 0;
  caps.clear = terminfo_string("clear");
  caps.sgr0 = terminfo_string("sgr0");
  caps.rev = terminfo_string("rev");
  caps.smacs = terminfo_string("smacs");
  caps.rmacs = terminfo_string("rmacs");
  caps.acsc = terminfo_string("acsc");
  caps.last_cell_scrolls = flag("am") && !flag("xenl");
  shown_valid_ = false;
}

bool ScreenOutput::fits() const {
  return terminal_fits(COLS, LINES);
}

void ScreenOutput::resized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  shown_valid_ = false;
  message_shown_ = false;
}

namespace {

void put_number(int value) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) put_byte(digits[--count]);
}

}  // namespace

void ScreenOutput::move_to(int row, int column) {
  if (row == at_row_ && column == at_column_) return;
  if (caps.ansi_cup) {
    put_text("\x1b[");
    put_number(row + 1);
    put_byte(';');
    put_number(column + 1);
    put_byte('H');
  } else {
    put_capability(caps.cup, row, column);
  }
  at_row_ = row;
  at_column_ = column;
}

void ScreenOutput::set_reverse(bool reverse) {
  if (reverse_ == (reverse ? 1 : 0)) return;
  if (reverse) {
    put_capability(caps.rev);
  } else {
    put_capability(caps.sgr0);
    line_art_ = -1;  // some terminals' normal also leaves the line-drawing set
  }
  reverse_ = reverse ? 1 : 0;
}

void ScreenOutput::set_line_art(bool on) {
  if (line_art_ == (on ? 1 : 0)) return;
  put_capability(on ? caps.smacs : caps.rmacs);
  line_art_ = on ? 1 : 0;
}

void ScreenOutput::draw_cell(int row, int column, Cell cell) {
  if (caps.last_cell_scrolls && row == SCREEN_ROWS - 1 && column == SCREEN_COLUMNS - 1) return;
  move_to(row, column);
  set_reverse(reverse_video(cell.attribute));
  Glyph glyph = cell_glyph(cell.character, unicode_);
  char32_t c = glyph.character;
  if (unicode_) {
    if (c < 0x80) {
      put_byte(static_cast<char>(c));
    } else if (c < 0x800) {
      put_byte(static_cast<char>(0xC0 | (c >> 6)));
      put_byte(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      put_byte(static_cast<char>(0xE0 | (c >> 12)));
      put_byte(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      put_byte(static_cast<char>(0x80 | (c & 0x3F)));
    }
  } else if (char art = terminal_line_art(vt100_letter(glyph.line_art))) {
    set_line_art(true);
    put_byte(art);
  } else {
    if (line_art_ != 0 && caps.rmacs) set_line_art(false);
    put_byte(static_cast<char>(c < 0x80 ? c : '?'));
  }
  // After the last column the terminal waits to wrap; where the cursor stands is not known.
  at_column_ = column + 1 < SCREEN_COLUMNS ? column + 1 : -1;
}

void ScreenOutput::show_size_message() {
  SizeMessage message = size_message(COLS, LINES);
  set_reverse(false);
  put_capability(caps.clear);
  at_row_ = at_column_ = -1;
  for (int i = 0; i < 3 && i < LINES; ++i) {
    move_to(i, 0);
    for (int k = 0; message.text[i][k] && k < COLS; ++k) put_byte(message.text[i][k]);
    at_row_ = at_column_ = -1;
  }
  show_cursor_shape(CursorShape::Hidden);
}

void ScreenOutput::present(const VideoMemory& video) {
  update(video);
  flush_terminal();
}

void ScreenOutput::update(const VideoMemory& video) {
  if (!fits()) {
    if (!message_shown_) show_size_message();
    message_shown_ = true;
    shown_valid_ = false;
    return;
  }
  message_shown_ = false;
  bool changed = !shown_valid_;
  if (!shown_valid_) {
    // Start from a clear screen in normal video: only what is not a normal blank is drawn.
    reverse_ = -1;
    set_reverse(false);
    put_capability(caps.clear);
    at_row_ = at_column_ = -1;
    for (auto& row : shown_)
      for (Cell& cell : row) cell = {' ', 7};
  }
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    // A key changes a few cells on a few rows: whole rows are passed over at once.
    if (std::memcmp(video.cells[row], shown_[row], sizeof shown_[row]) == 0) continue;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
      Cell cell = video.cells[row][column];
      if (same(cell, shown_[row][column])) continue;
      draw_cell(row, column, cell);
      shown_[row][column] = cell;
      changed = true;
    }
  }
  shown_valid_ = true;
  // While the manual prints, the screen is looked at after every byte and rarely changes.
  const std::uint8_t cursor[4] = {video.cursor_row, video.cursor_column, video.cursor_start,
                                  video.cursor_end};
  bool cursor_moved = false;
  for (int i = 0; i < 4; ++i) {
    if (cursor[i] != shown_cursor_[i]) cursor_moved = true;
    shown_cursor_[i] = cursor[i];
  }
  if (!changed && !cursor_moved) return;
  if (line_art_ != 0 && caps.rmacs) set_line_art(false);
  move_to(video.cursor_row < SCREEN_ROWS ? video.cursor_row : SCREEN_ROWS - 1,
          video.cursor_column < SCREEN_COLUMNS ? video.cursor_column : SCREEN_COLUMNS - 1);
  show_cursor_shape(cursor_shape(video.cursor_start, video.cursor_end));
}

}  // namespace platform
