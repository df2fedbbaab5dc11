// The word wrap at the right margin, and ENTER, which may split the line at the cursor.
#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

// Ends a line at the right margin or on ENTER and carries the rest to the next one. wrap_char
// searches back for a blank and carries what follows it, while carriage_return splits at the
// cursor; both rely on split_line to print the shortened line and refill the buffer.
void wrap_char(std::uint8_t character) {
  if (state.typing.typing_mode == TypingMode::Character) {
    show_message(MessageId::RightMarginLimit, true, NOTICE_ROW);
    return;
  }
  if (character == ' ') {
    print_line(1);
    return;
  }
  int blank = 0;
  for (int k = state.typing.column - 1; k >= state.margins.left_margin + 1; --k) {
    if (state.typing.line_buffer[k] == ' ') {
      blank = k;
      break;
    }
  }
  // With the margin at 70 and a blank at 65, this moves cells 66 to 71. The extra cell past the
  // margin leaves the cursor just after the carried word, ready for append_char.
  if (blank != 0 && blank >= state.margins.left_margin + 2)
    split_line(blank + 1, state.margins.right_margin - blank + 1);
  else
    print_line(1);
  append_char(character);
}

void split_line(int start, int count) {
  char moved[LINE_CELLS];
  for (int i = 0; i < count; ++i) {
    int k = start + i;
    moved[i] = k <= LINE_CELLS ? state.typing.line_buffer[k] : ' ';
    if (k <= LINE_CELLS) state.typing.line_buffer[k] = ' ';
  }
  redraw_line_from(start - 1 < 1 ? 1 : start - 1, state.margins.right_margin);
  // The carried cells are already blanked, so they are not printed twice.
  print_line(1);
  fill_line_buffer_with_blanks();
  for (int i = 0; i < count; ++i) {
    int k = state.margins.left_margin + i;
    if (k <= LINE_CELLS) state.typing.line_buffer[k] = moved[i];
  }
  int first = state.margins.left_margin - 1 < 1 ? 1 : state.margins.left_margin - 1;
  redraw_line_from(first, state.margins.left_margin + count - 1);
  move_to_column(state.margins.left_margin + count - 1);
}

void carriage_return() {
  // Zero or less when the cursor is past the text, leaving nothing to split.
  int count = last_text_column() - state.typing.column + 1;
  if (state.typing.typing_mode == TypingMode::Line && count > 0) {
    split_line(state.typing.column, count);
    move_to_column(state.margins.left_margin);
  } else {
    print_line(1);
  }
}

}  // namespace ribbonet
