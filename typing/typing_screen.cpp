// The typing screen: start-up, full redraw, the fixed labels, and the cursor column.
#include "typing/typing_screen.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/screen_items.h"
#include "printer/printer_not_ready.h"
#include "typing/line_buffer.h"

namespace ribbonet {

namespace {

// Paints the typing screen from stored state and keeps the ruler marker, status figures and cursor
// in step with the typing column. Start-up builds the ruler before the first redraw, and every
// redraw ends in move_to_column, which reads the ruler back from the screen. Columns count from
// one, while ruler indexes and screen cells count from zero.
const ScreenItem typing_screen_table[] = {
    {1, 26, NORMAL, "THE RIBBONETTE TYPING SCREEN"},
    {22, 0, REVERSE, "F1"},
    {22, 3, NORMAL, "Help"},
    {23, 0, REVERSE, "F2"},
    {23, 3, NORMAL, "Instructions"},
    {24, 0, REVERSE, "F3"},
    {24, 3, NORMAL, "Change Mode"},
    {22, 32, REVERSE, "F4"},
    {22, 35, NORMAL, "Set Margins"},
    {23, 32, REVERSE, "F5"},
    {23, 35, NORMAL, "Set Tab"},
    {24, 32, REVERSE, "F6"},
    {24, 35, NORMAL, "Clear Tab"},
    {22, 61, REVERSE, "F7"},
    {22, 64, NORMAL, "Specify Printer"},
    {23, 61, REVERSE, "F8"},
    {23, 64, NORMAL, "Page Feed"},
    {24, 61, REVERSE, "F9"},
    {24, 64, NORMAL, "Exit to DOS"},
    {18, 0, NORMAL, "Column:"},
    {18, 17, NORMAL, "Mode:"},
    {18, 40, NORMAL, "Spaces Remaining:"},
};

constexpr std::uint8_t SEPARATOR = 196;  // the line under the title, '─'

const ScreenItemTable typing_screen_items = make_table(typing_screen_table);

constexpr const char* notice_line = "New here?  Press F1 for help, F2 for the instructions.";
constexpr int NOTICE_COLUMN = 15;

constexpr int FIRST_TAB_STOP = 15;  // the one tab stop at start

// Margin marks are written after the tab stop, so a margin on the same column shows instead of it.
// The closing zero lets the ruler be drawn as a string.
void build_ruler() {
  for (int i = 0; i < LINE_CELLS; ++i) state.margins.ruler[i] = ruler_mark(i);
  state.margins.ruler[FIRST_TAB_STOP - 1] = TAB_STOP_MARK;
  state.margins.ruler[state.margins.left_margin - 1] = LEFT_MARGIN_MARK;
  state.margins.ruler[state.margins.right_margin - 1] = RIGHT_MARGIN_MARK;
  state.margins.ruler[LINE_CELLS] = 0;
  state.margins.saved_under_left = ruler_mark(state.margins.left_margin - 1);
  state.margins.saved_under_right = ruler_mark(state.margins.right_margin - 1);
}

}  // namespace

void init_typing_screen() {
  set_typing_screen_return(return_to_typing_screen);
  ensure_text_mode();
  state.printer.printer_type = settings_block.stored_printer_type;
  empty_history();
  read_video_state();
  normal_cursor();
  build_ruler();
  // The port code is stored as a digit character, so '2' is passed on as 2.
  apply_port_code(settings_block.port_code - '0');
  follow_typing_port();
  redraw_typing_screen();
  move_to_column(state.margins.left_margin);
  fill_line_buffer_with_blanks();
}

void redraw_typing_screen() {
  clear_screen();
  clear_row(SEPARATOR_ROW, SEPARATOR);
  mark_typed_rows(HISTORY_TOP_ROW, TYPING_ROW);
  for (int i = 0; i < HISTORY_LINES; ++i) {
    set_cursor(HISTORY_TOP_ROW + i, 0);
    // history_order gives the stored line for each screen row, so lines need not be stored in the
    // order shown.
    const char* line = state.typing.history_lines[state.typing.history_order[i]];
    // Trailing blanks are not written: "Hi" followed by blanks stops with last at 1. A blank line
    // still writes its first cell.
    int last = LAST_COLUMN;
    while (last > 0 && line[last] == ' ') --last;
    for (int position = 0; position <= last; ++position)
      write_teletype_glyph(static_cast<std::uint8_t>(line[position]));
  }
  // Text starts at index 1 of the buffer, which belongs in screen cell 0.
  put_text(NORMAL, TYPING_ROW, 0, &state.typing.line_buffer[1]);
  if (state.screen.notice_shown) put_text(NORMAL, NOTICE_ROW, NOTICE_COLUMN, notice_line);
  draw_typing_labels();
}

void draw_mode_label() {
  // Both texts are nine characters long, so either one fully covers the other.
  put_text(NORMAL, STATUS_ROW, MODE_LABEL,
           state.typing.typing_mode == TypingMode::Line ? "Line     " : "Character");
}

// Typing goes on inserting after any other screen, so the indicator comes back with it.
void draw_insert_indicator() {
  if (state.typing.insert_on)
    put_text(REVERSE, STATUS_ROW, INSERT_INDICATOR, "Inserting");
  else
    put_text(NORMAL, STATUS_ROW, INSERT_INDICATOR, "         ");
}

void typing_cursor() {
  if (state.typing.insert_on)
    insert_cursor();
  else
    normal_cursor();
}

void return_to_typing_screen() {
  redraw_typing_screen();
  typing_cursor();
}

void draw_typing_labels() {
  draw_table(typing_screen_items);
  put_text(NORMAL, RULER_ROW, 0, state.margins.ruler);
  draw_mode_label();
  draw_insert_indicator();
  // Must follow the ruler, whose mark it reads and highlights. The column doesn't change, so no
  // bell rings.
  move_to_column(state.typing.column);
}

// The cursor column: the ruler marker, the status figures and the margin bell move with it.

namespace {

constexpr char FIFTH_COLUMN_TICK = static_cast<char>(197);  // '┼'
constexpr char COLUMN_TICK = static_cast<char>(193);        // '┴'
// The margin bell rings moving right onto the column this far before the right margin.
constexpr int BELL_BEFORE_MARGIN = 9;

}  // namespace

// Takes a zero-based index: 19 is column 20 and gives '2', 14 is column 15 and gives the cross
// tick, and 0 gives the plain tick.
char ruler_mark(int index) {
  int column = index + 1;
  if (column % 10 == 0) return static_cast<char>('0' + column / 10);
  if (column % 5 == 0) return FIFTH_COLUMN_TICK;
  return COLUMN_TICK;
}

namespace {

// The marker and the cursor stop on the right margin's cell.
int marker_cell(int column) {
  // With the right margin at 70, column 69 gives cell 68, and columns 70 and 71 both give cell 69.
  return column < state.margins.right_margin ? column - 1 : state.margins.right_margin - 1;
}

// Holds for values from 0 to 99; 7 is written as "07".
void write_two_digits(int row, int screen_column, int value) {
  set_cursor(row, screen_column);
  write_teletype(static_cast<std::uint8_t>('0' + value / 10));
  write_teletype(static_cast<std::uint8_t>('0' + value % 10));
}

}  // namespace

void move_to_column(int new_column) {
  // Worked out before the stored column changes. With the margin at 70 it rings on column 61, and
  // only when coming from the left.
  bool ring = new_column == state.margins.right_margin - BELL_BEFORE_MARGIN &&
              new_column > state.typing.column;

  // The old mark goes back to normal before the new one is reversed, so when both share a cell it
  // ends up highlighted.
  set_cursor(RULER_ROW, marker_cell(state.typing.column));
  std::uint8_t old_mark = read_char_at_cursor();
  write_cell(old_mark, NORMAL);

  int marker = marker_cell(new_column);
  set_cursor(RULER_ROW, marker);
  std::uint8_t new_mark = read_char_at_cursor();
  write_cell(new_mark, REVERSE);

  state.typing.column = static_cast<int16>(new_column);
  write_two_digits(STATUS_ROW, COLUMN_FIGURE, state.typing.column);
  // The cursor's own cell counts as remaining: with the margin at 70, column 70 shows 01 and
  // column 71 shows 00.
  write_two_digits(STATUS_ROW, SPACES_FIGURE, state.margins.right_margin + 1 - state.typing.column);
  set_cursor(TYPING_ROW, marker);
  if (ring) beep();
}

}  // namespace ribbonet
