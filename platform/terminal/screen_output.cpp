// Drawing video memory with ncursesw.
#include "platform/terminal/screen_output.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "platform/terminal/cell_glyphs.h"
#include "platform/terminal/screen_rules.h"
#include "platform/terminal/terminal_cursor.h"

namespace platform {

namespace {

// The background bits set: the reverse-video attributes (112 among them).
attr_t attributes_for(std::uint8_t attribute) {
  return (attribute & 0x70) != 0 ? A_REVERSE : A_NORMAL;
}

chtype line_art_char(LineArt art, char32_t stand_in) {
  switch (art) {
    case LineArt::None:
      return static_cast<chtype>(stand_in);
    case LineArt::HorizontalLine:
      return ACS_HLINE;
    case LineArt::VerticalLine:
      return ACS_VLINE;
    case LineArt::UpperLeft:
      return ACS_ULCORNER;
    case LineArt::UpperRight:
      return ACS_URCORNER;
    case LineArt::LowerLeft:
      return ACS_LLCORNER;
    case LineArt::LowerRight:
      return ACS_LRCORNER;
    case LineArt::LeftTee:
      return ACS_LTEE;
    case LineArt::RightTee:
      return ACS_RTEE;
    case LineArt::TopTee:
      return ACS_TTEE;
    case LineArt::BottomTee:
      return ACS_BTEE;
    case LineArt::Cross:
      return ACS_PLUS;
    case LineArt::LightShade:
      return ACS_BOARD;
    case LineArt::MediumShade:
      return ACS_CKBOARD;
    case LineArt::Block:
      return ACS_BLOCK;
    case LineArt::LeftArrow:
      return ACS_LARROW;
    case LineArt::RightArrow:
      return ACS_RARROW;
    case LineArt::UpArrow:
      return ACS_UARROW;
    case LineArt::DownArrow:
      return ACS_DARROW;
    case LineArt::Diamond:
      return ACS_DIAMOND;
    case LineArt::Degree:
      return ACS_DEGREE;
    case LineArt::PlusMinus:
      return ACS_PLMINUS;
    case LineArt::Bullet:
      return ACS_BULLET;
    case LineArt::LessEqual:
      return ACS_LEQUAL;
    case LineArt::GreaterEqual:
      return ACS_GEQUAL;
    case LineArt::Pi:
      return ACS_PI;
    case LineArt::Sterling:
      return ACS_STERLING;
  }
  return static_cast<chtype>(stand_in);
}

bool same(Cell a, Cell b) {
  return a.character == b.character && a.attribute == b.attribute;
}

}  // namespace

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

void ScreenOutput::draw_cell(int row, int column, Cell cell) {
  Glyph glyph = cell_glyph(cell.character, unicode_);
  attr_t attributes = attributes_for(cell.attribute);
  if (unicode_) {
    wchar_t text[2] = {static_cast<wchar_t>(glyph.character), L'\0'};
    cchar_t wide;
    setcchar(&wide, text, attributes, 0, nullptr);
    mvadd_wch(row, column, &wide);
  } else {
    mvaddch(row, column, line_art_char(glyph.line_art, glyph.character) | attributes);
  }
}

void ScreenOutput::show_size_message() {
  SizeMessage message = size_message(COLS, LINES);
  erase();
  for (int i = 0; i < 3 && i < LINES; ++i) mvaddnstr(i, 0, message.text[i], COLS);
  show_cursor_shape(CursorShape::Hidden);
  refresh();
}

void ScreenOutput::present(const VideoMemory& video) {
  if (!fits()) {
    if (!message_shown_) show_size_message();
    message_shown_ = true;
    shown_valid_ = false;
    return;
  }
  message_shown_ = false;
  bool changed = !shown_valid_;
  if (!shown_valid_) {
    erase();
    clearok(curscr, TRUE);
  }
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    // A key changes a few cells on a few rows: whole rows are passed over at once.
    if (shown_valid_ && std::memcmp(video.cells[row], shown_[row], sizeof shown_[row]) == 0)
      continue;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
      Cell cell = video.cells[row][column];
      if (shown_valid_ && same(cell, shown_[row][column])) continue;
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
  move(video.cursor_row < SCREEN_ROWS ? video.cursor_row : SCREEN_ROWS - 1,
       video.cursor_column < SCREEN_COLUMNS ? video.cursor_column : SCREEN_COLUMNS - 1);
  refresh();
  show_cursor_shape(cursor_shape(video.cursor_start, video.cursor_end));
}

}  // namespace platform
