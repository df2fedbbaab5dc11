// Del and Backspace, and the insert mode switch.
#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "platform/scan_codes.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

void delete_char() {
  if (state.typing.typing_mode == TypingMode::Character) {
    beep();
    return;
  }
  int end = last_text_column();
  // Nothing but blanks from the cursor to the right margin: the key does nothing, without a beep.
  if (end < state.typing.column) return;
  // With "abcd" in columns 5 to 8 and the cursor on 6, c and d move to 6 and 7 and column 8
  // becomes blank.
  for (int k = state.typing.column; k < end; ++k)
    state.typing.line_buffer[k] = state.typing.line_buffer[k + 1];
  state.typing.line_buffer[end] = ' ';
  redraw_line_from(state.typing.column, end);
  move_to_column(state.typing.column);
}

void backspace() {
  if (state.typing.column <= state.margins.left_margin) {
    beep();
    return;
  }
  move_to_column(state.typing.column - 1);
  // The cursor has already stepped left, so delete_char removes the cell it stepped onto; in
  // Character mode that call would only beep.
  if (state.typing.typing_mode == TypingMode::Line) delete_char();
  echo_to_printer(ascii::BACKSPACE);
}

void toggle_insert() {
  if (state.typing.typing_mode == TypingMode::Character) {
    show_message(MessageId::InsertNotValid, true, NOTICE_ROW);
    move_to_column(state.typing.column);
    return;
  }
  state.typing.insert_on = !state.typing.insert_on;
  draw_insert_indicator();
  typing_cursor();
}

}  // namespace ribbonet
