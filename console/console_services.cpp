// Console services over the machine's video memory, keyboard and speaker.
#include "console/console_services.h"

#include "base/program_state.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"

namespace ribbonet {

namespace {

// The text modes of the adapter: 80 columns in black and white or in colour, and monochrome.
constexpr std::uint8_t BLACK_AND_WHITE_TEXT = 2;
constexpr std::uint8_t COLOUR_TEXT = 3;
constexpr std::uint8_t MONOCHROME_TEXT = 7;

// A cursor shape: the first and the last scan line of the cell it covers.
struct CursorShape {
  std::uint8_t start;
  std::uint8_t end;
};
constexpr CursorShape HIDDEN_CURSOR = {15, 0};  // a start below the end shows nothing
// The underline and the block, in the eight-line cells of colour and the fourteen of monochrome.
constexpr CursorShape UNDERLINE_CURSOR = {6, 7};
constexpr CursorShape BLOCK_CURSOR = {0, 7};
constexpr CursorShape MONOCHROME_UNDERLINE_CURSOR = {12, 13};
constexpr CursorShape MONOCHROME_BLOCK_CURSOR = {0, 13};

platform::VideoMemory& video() {
  return platform::machine().video;
}

bool on_screen(int row, int column) {
  return row >= 0 && row < platform::SCREEN_ROWS && column >= 0 &&
         column < platform::SCREEN_COLUMNS;
}

void set_cursor_shape(CursorShape shape) {
  video().cursor_start = shape.start;
  video().cursor_end = shape.end;
}

bool monochrome() {
  return state.screen.video_mode == MONOCHROME_TEXT;
}

}  // namespace

void ensure_text_mode() {
  std::uint8_t mode = video().mode;
  if (mode == BLACK_AND_WHITE_TEXT || mode == COLOUR_TEXT || mode == MONOCHROME_TEXT) return;
  video().mode = BLACK_AND_WHITE_TEXT;
  // Setting a mode blanks the screen.
  for (auto& row : video().cells)
    for (auto& cell : row) cell = {' ', NORMAL};
  video().cursor_row = 0;
  video().cursor_column = 0;
}

void read_video_state() {
  state.screen.video_mode = video().mode;
}

void set_cursor(int row, int column) {
  video().cursor_row = static_cast<std::uint8_t>(row);
  video().cursor_column = static_cast<std::uint8_t>(column);
}

void write_cell(std::uint8_t character, std::uint8_t attribute) {
  int row = video().cursor_row;
  int column = video().cursor_column;
  if (!on_screen(row, column)) return;
  video().cells[row][column] = {character, attribute};
}

namespace {

void teletype_line_feed() {
  if (video().cursor_row < platform::SCREEN_ROWS - 1) {
    ++video().cursor_row;
    return;
  }
  // Past the last row the whole screen moves up; the new row takes the attribute of the
  // cell under the cursor, as the adapter does it.
  std::uint8_t attribute = NORMAL;
  if (on_screen(video().cursor_row, video().cursor_column))
    attribute = video().cells[video().cursor_row][video().cursor_column].attribute;
  scroll_window_up(1, 0, 0, platform::SCREEN_ROWS - 1, platform::SCREEN_COLUMNS - 1, attribute);
}

}  // namespace

void write_teletype(std::uint8_t character) {
  switch (character) {
    case ascii::ENTER:
      video().cursor_column = 0;
      return;
    case ascii::LINE_FEED:
      teletype_line_feed();
      return;
    case ascii::BACKSPACE:
      if (video().cursor_column > 0) --video().cursor_column;
      return;
    case ascii::BELL:
      beep();
      return;
    default:
      break;
  }
  write_teletype_glyph(character);
}

void write_teletype_glyph(std::uint8_t character) {
  int row = video().cursor_row;
  int column = video().cursor_column;
  if (on_screen(row, column)) video().cells[row][column].character = character;
  if (column + 1 < platform::SCREEN_COLUMNS) {
    video().cursor_column = static_cast<std::uint8_t>(column + 1);
    return;
  }
  video().cursor_column = 0;
  teletype_line_feed();
}

std::uint8_t read_char_at_cursor() {
  int row = video().cursor_row;
  int column = video().cursor_column;
  if (!on_screen(row, column)) return ' ';
  std::uint8_t character = video().cells[row][column].character;
  return character == 0 ? ' ' : character;
}

void clear_screen() {
  scroll_window_up(0, 0, 0, platform::SCREEN_ROWS - 1, platform::SCREEN_COLUMNS - 1, NORMAL);
  for (bool& typed : video().typed_rows) typed = false;
}

void mark_typed_rows(int top_row, int bottom_row) {
  for (int row = top_row; row <= bottom_row; ++row)
    if (row >= 0 && row < platform::SCREEN_ROWS) video().typed_rows[row] = true;
}

void scroll_window_up(int lines, int top_row, int left_column, int bottom_row, int right_column,
                      std::uint8_t attribute) {
  if (top_row < 0) top_row = 0;
  if (left_column < 0) left_column = 0;
  if (bottom_row > platform::SCREEN_ROWS - 1) bottom_row = platform::SCREEN_ROWS - 1;
  if (right_column > platform::SCREEN_COLUMNS - 1) right_column = platform::SCREEN_COLUMNS - 1;
  if (top_row > bottom_row || left_column > right_column) return;
  int height = bottom_row - top_row + 1;
  // A count of 0, or one as tall as the window, blanks it.
  if (lines <= 0 || lines > height) lines = height;
  for (int row = top_row; row <= bottom_row; ++row) {
    int from = row + lines;
    for (int column = left_column; column <= right_column; ++column) {
      video().cells[row][column] =
          from <= bottom_row ? video().cells[from][column] : platform::Cell{' ', attribute};
    }
  }
}

void hide_cursor() {
  set_cursor_shape(HIDDEN_CURSOR);
}

void normal_cursor() {
  set_cursor_shape(monochrome() ? MONOCHROME_UNDERLINE_CURSOR : UNDERLINE_CURSOR);
}

void insert_cursor() {
  set_cursor_shape(monochrome() ? MONOCHROME_BLOCK_CURSOR : BLOCK_CURSOR);
}

Keystroke read_keystroke() {
  Keystroke key = platform::machine().read_keystroke();
  if (key.ascii != 0) key.scan = 0;
  return key;
}

bool drain_keys_for(std::uint8_t character) {
  bool found = false;
  while (platform::machine().keystroke_waiting()) {
    if (platform::machine().read_keystroke().ascii == character) found = true;
  }
  return found;
}

void settle_keys() {
  platform::machine().settle_keys();
}

void show_screen() {
  platform::machine().show_screen();
}

void beep() {
  platform::machine().tone();
}

}  // namespace ribbonet
