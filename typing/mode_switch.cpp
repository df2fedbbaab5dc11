// F3: leaving Line mode puts the line on paper and parks the head under the cursor;
// leaving Character mode ends the paper line, whose characters are printed already.
#include "typing/mode_switch.h"

#include "base/program_state.h"
#include "platform/scan_codes.h"
#include "printer/print_char.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

// The line goes to paper as in Line mode, and the head is brought under the cursor.
void to_character_mode() {
  if (state.typing.insert_on) toggle_insert();
  int last = last_text_column();
  if (last >= state.margins.left_margin) {
    int target = state.typing.column < last ? last + 1 : state.typing.column;
    print_unsent_text();
    move_to_column(target);
    print_char(ascii::BACKSPACE, PrintSource::Typing);
    for (int i = 0; i < target - last; ++i) print_char(' ', PrintSource::Typing);
  }
  state.typing.typing_mode = TypingMode::Character;
  draw_mode_label();
}

// Its characters are on the paper already: only the paper line is ended, while the mode is
// still Character so that the line is not sent again.
void to_line_mode() {
  if (last_text_column() >= state.margins.left_margin) print_line();
  state.typing.typing_mode = TypingMode::Line;
  draw_mode_label();
}

}  // namespace

void change_mode() {
  if (state.typing.typing_mode == TypingMode::Line)
    to_character_mode();
  else
    to_line_mode();
}

}  // namespace ribbonet
