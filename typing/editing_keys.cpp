// The keys that edit the line or move the cursor along it, and the tab stops.
#include "typing/editing_keys.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "platform/scan_codes.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

// Moving the cursor along the line; in Character mode the print head follows.

namespace {

void send_repeated(std::uint8_t character, int count) {
  for (int i = 0; i < count; ++i) echo_to_printer(character);
}

bool tab_stop_at(int column) {
  return state.margins.ruler[column - 1] == TAB_STOP_MARK;
}

}  // namespace

void cursor_left() {
  if (state.typing.column <= state.margins.left_margin) {
    beep();
    return;
  }
  move_to_column(state.typing.column - 1);
  echo_to_printer(ascii::BACKSPACE);
}

void cursor_right() {
  if (state.typing.column >= state.margins.right_margin) {
    beep();
    return;
  }
  move_to_column(state.typing.column + 1);
  echo_to_printer(' ');
}

void cursor_home() {
  if (state.typing.column <= state.margins.left_margin) {
    beep();
    return;
  }
  send_repeated(ascii::BACKSPACE, state.typing.column - state.margins.left_margin);
  move_to_column(state.margins.left_margin);
}

void cursor_end() {
  // One past the last text; when the right margin's own cell is filled, this is right margin + 1.
  int target = last_text_column() + 1;
  if (state.typing.column >= target) {
    beep();
    return;
  }
  send_repeated(' ', target - state.typing.column);
  move_to_column(target);
}

void tab_forward() {
  if (state.typing.column >= state.margins.right_margin) {
    beep();
    return;
  }
  int target = state.margins.right_margin;
  // The search starts past the cursor, so a stop under it is not found again: with stops at 10 and
  // 20 and the right margin beyond them, a tab from 10 goes to 20.
  for (int k = state.typing.column + 1; k <= state.margins.right_margin - 1; ++k) {
    if (tab_stop_at(k)) {
      target = k;
      break;
    }
  }
  int from = state.typing.column;
  move_to_column(target);
  send_repeated(' ', target - from);
}

void tab_back() {
  if (state.typing.column == state.margins.left_margin) {
    beep();
    return;
  }
  int target = state.margins.left_margin;
  for (int k = state.typing.column - 1; k >= state.margins.left_margin + 1; --k) {
    if (tab_stop_at(k)) {
      target = k;
      break;
    }
  }
  int from = state.typing.column;
  move_to_column(target);
  send_repeated(ascii::BACKSPACE, from - target);
}

// Del and Backspace, and the insert mode switch.

void delete_char() {
  // In Character mode each key has already been echoed to the printer, so closing up the buffer
  // would make it differ from the paper.
  if (state.typing.typing_mode == TypingMode::Character) {
    beep();
    return;
  }
  int end = last_text_column();
  if (end < state.typing.column) return;
  for (int k = state.typing.column; k < end; ++k)
    state.typing.line_buffer[k] = state.typing.line_buffer[k + 1];
  state.typing.line_buffer[end] = ' ';
  // `end` still names the old last cell, so the redraw also blanks the character left there on the
  // screen.
  redraw_line_from(state.typing.column, end);
  move_to_column(state.typing.column);
}

void backspace() {
  if (state.typing.column <= state.margins.left_margin) {
    beep();
    return;
  }
  move_to_column(state.typing.column - 1);
  if (state.typing.typing_mode == TypingMode::Line) delete_char();
  echo_to_printer(ascii::BACKSPACE);
}

void toggle_insert() {
  // to_character_mode turns insert off through this function before it sets Character mode; once
  // the mode is set, this branch would refuse.
  if (state.typing.typing_mode == TypingMode::Character) {
    show_message(MessageId::InsertNotValid, true, NOTICE_ROW);
    move_to_column(state.typing.column);
    return;
  }
  state.typing.insert_on = !state.typing.insert_on;
  draw_insert_indicator();
  typing_cursor();
}

// F5 and F6: tab stops on the ruler.

namespace {

void show_ruler_cell(char character) {
  // The tab keys search this array, not the screen, so the array and the screen cell must change
  // together.
  state.margins.ruler[state.typing.column - 1] = character;
  set_cursor(RULER_ROW, state.typing.column - 1);
  write_teletype(static_cast<std::uint8_t>(character));
  // Must follow the write: move_to_column reads the marker's cell back from the screen and
  // rewrites it in reverse, then returns the cursor to the typing row.
  move_to_column(state.typing.column);
}

}  // namespace

void set_tab() {
  if (state.typing.column > LINE_CELLS) {
    beep();
    return;
  }
  char cell = state.margins.ruler[state.typing.column - 1];
  if (cell == TAB_STOP_MARK || cell == LEFT_MARGIN_MARK || cell == RIGHT_MARGIN_MARK) {
    beep();
    return;
  }
  show_ruler_cell(TAB_STOP_MARK);
}

void clear_tab() {
  if (state.typing.column > LINE_CELLS ||
      state.margins.ruler[state.typing.column - 1] != TAB_STOP_MARK) {
    beep();
    return;
  }
  // ruler_mark takes an index from 0: at column 20 it gets 19 and gives '2', the plain scale mark
  // for that cell.
  show_ruler_cell(ruler_mark(state.typing.column - 1));
}

// Overtyping and inserting a character inside the line.

void overtype_char(std::uint8_t character) {
  state.typing.line_buffer[state.typing.column] = static_cast<char>(character);
  // The buffer is indexed by the column itself but the screen counts from 0: column 1 is
  // line_buffer[1] and screen column 0.
  set_cursor(TYPING_ROW, state.typing.column - 1);
  write_teletype_glyph(character);
  move_to_column(state.typing.column + 1);
  echo_to_printer(character);
}

void insert_char(std::uint8_t character) {
  if (last_text_column() < state.margins.right_margin) {
    // Runs from the right end down so that each cell is copied before it is overwritten;
    // append_char then fills the freed cell and redraws the rest of the text.
    for (int k = LINE_CELLS; k > state.typing.column; --k)
      state.typing.line_buffer[k] = state.typing.line_buffer[k - 1];
    append_char(character);
  } else if (state.typing.column == state.margins.right_margin) {
    wrap_char(character);
  } else {
    // The right margin's cell is taken and the cursor is not on it: the character is dropped and
    // the line stays as it was.
    show_message(MessageId::InsertMarginLimit, true, NOTICE_ROW);
  }
}

}  // namespace ribbonet
