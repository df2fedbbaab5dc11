// Del and Backspace, and the insert mode switch.
#include "app/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "platform/scan_codes.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

void delete_char() {
  if (state.typing_mode == TypingMode::Character) {
    beep();
    return;
  }
  int end = last_text_column();
  if (end < state.column) return;
  for (int k = state.column; k < end; ++k) state.line_buffer[k] = state.line_buffer[k + 1];
  state.line_buffer[end] = ' ';
  redraw_line_from(state.column, end);
  move_to_column(state.column);
}

void backspace() {
  if (state.column <= state.left_margin) {
    beep();
    return;
  }
  move_to_column(state.column - 1);
  if (state.typing_mode == TypingMode::Line) delete_char();
  echo_to_printer(ascii::BACKSPACE);
}

void toggle_insert() {
  if (state.typing_mode == TypingMode::Character) {
    show_message(MessageId::InsertNotValid, true, NOTICE_ROW);
    move_to_column(state.column);
    return;
  }
  if (state.insert_on) {
    put_text(NORMAL, STATUS_ROW, 71, "         ");
    state.insert_on = false;
    normal_cursor();
  } else {
    put_text(REVERSE, STATUS_ROW, 71, "Inserting");
    state.insert_on = true;
    insert_cursor();
  }
}
