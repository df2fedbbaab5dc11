// Moving the cursor along the line; in Character mode the print head follows.
#include "base/program_state.h"
#include "console/console_services.h"
#include "platform/scan_codes.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

// A count of zero or less sends nothing, and in Line mode echo_to_printer drops the characters, so
// callers need not check the mode.
void send_repeated(std::uint8_t character, int count) {
  for (int i = 0; i < count; ++i) echo_to_printer(character);
}

// Columns count from 1 and ruler cells from 0: column 9 is looked up in ruler[8].
bool tab_stop_at(int column) {
  return state.margins.ruler[column - 1] == 'T';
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
  // The distance is taken before move_to_column overwrites the column: from 15 with the left
  // margin at 10, five backspaces go out.
  send_repeated(ascii::BACKSPACE, state.typing.column - state.margins.left_margin);
  move_to_column(state.margins.left_margin);
}

void cursor_end() {
  // On a blank line last_text_column gives left margin - 1, so the target is the left margin
  // itself.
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
  // Without a stop strictly between the cursor and the right margin, the tab lands on the margin.
  int target = state.margins.right_margin;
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
  // Kept because move_to_column changes state.typing.column; read afterwards, it would give a
  // distance of zero.
  int from = state.typing.column;
  move_to_column(target);
  send_repeated(ascii::BACKSPACE, from - target);
}

}  // namespace ribbonet
