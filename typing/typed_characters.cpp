// Overtyping and inserting a character inside the line.
#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

// Puts one character into the line at the cursor column, which is counted from one. Overtyping
// replaces the cell and echoes to the printer, while inserting opens a gap first and, on a full
// line, wraps or shows a notice.
void overtype_char(std::uint8_t character) {
  state.typing.line_buffer[state.typing.column] = static_cast<char>(character);
  set_cursor(TYPING_ROW, state.typing.column - 1);
  write_teletype_glyph(character);
  move_to_column(state.typing.column + 1);
  echo_to_printer(character);
}

void insert_char(std::uint8_t character) {
  if (last_text_column() < state.margins.right_margin) {
    // Copies from the right end down, because going up would smear one character along the line.
    for (int k = LINE_CELLS; k > state.typing.column; --k)
      state.typing.line_buffer[k] = state.typing.line_buffer[k - 1];
    append_char(character);
  } else if (state.typing.column == state.margins.right_margin) {
    wrap_char(character);
  } else {
    show_message(MessageId::InsertMarginLimit, true, NOTICE_ROW);
  }
}

}  // namespace ribbonet
