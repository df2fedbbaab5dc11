// The cursor column: the ruler marker, the status figures and the margin bell move with it.
#include "base/program_state.h"
#include "console/console_services.h"
#include "typing/typing_screen.h"

namespace ribbonet {

char ruler_mark(int index) {
  int column = index + 1;
  if (column % 10 == 0) return static_cast<char>('0' + column / 10);
  if (column % 5 == 0) return static_cast<char>(197);
  return static_cast<char>(193);
}

namespace {

// The marker and the cursor stop on the right margin's cell.
int marker_cell(int column) {
  return column < state.margins.right_margin ? column - 1 : state.margins.right_margin - 1;
}

void write_two_digits(int row, int screen_column, int value) {
  set_cursor(row, screen_column);
  write_teletype(static_cast<std::uint8_t>('0' + value / 10));
  write_teletype(static_cast<std::uint8_t>('0' + value % 10));
}

}  // namespace

void move_to_column(int new_column) {
  bool ring = new_column == state.margins.right_margin - 9 && new_column > state.typing.column;

  set_cursor(RULER_ROW, marker_cell(state.typing.column));
  std::uint8_t old_mark = read_char_at_cursor();
  write_cell(old_mark, NORMAL);

  int marker = marker_cell(new_column);
  set_cursor(RULER_ROW, marker);
  std::uint8_t new_mark = read_char_at_cursor();
  write_cell(new_mark, REVERSE);

  state.typing.column = static_cast<int16>(new_column);
  write_two_digits(STATUS_ROW, COLUMN_FIGURE, state.typing.column);
  write_two_digits(STATUS_ROW, SPACES_FIGURE, state.margins.right_margin + 1 - state.typing.column);
  set_cursor(TYPING_ROW, marker);
  if (ring) beep();
}

}  // namespace ribbonet
