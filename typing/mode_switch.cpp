// F3: leaving Line mode puts the line on paper and parks the head under the cursor;
// leaving Character mode ends the paper line, whose characters are printed already.
#include "typing/mode_switch.h"

#include "app/program_state.h"
#include "platform/scan_codes.h"
#include "printer/print_char.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace {

void line_to_character() {
  if (state.insert_on == 1) toggle_insert();
  int last = last_text_column();
  if (last >= state.left_margin) {
    int target = state.column < last ? last + 1 : state.column;
    print_line(0);
    move_to_column(target);
    print_char(ascii::BACKSPACE);
    for (int i = 0; i < target - last; ++i) print_char(' ');
  }
  state.typing_mode = TypingMode::Character;
  draw_mode_label();
}

void character_to_line() {
  if (last_text_column() >= state.left_margin) {
    state.typing_mode = TypingMode::Switching;
    print_line(1);
  }
  state.typing_mode = TypingMode::Line;
  draw_mode_label();
}

}  // namespace

void change_mode() {
  state.typing_output = 1;
  if (state.typing_mode == TypingMode::Line)
    line_to_character();
  else
    character_to_line();
}
