// Moving the cursor along the line; in Character mode the print head follows.
#include "app/program_state.h"
#include "console/console_services.h"
#include "platform/scan_codes.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace {

void send_repeated(std::uint8_t character, int count) {
  for (int i = 0; i < count; ++i) echo_to_printer(character);
}

bool tab_stop_at(int column) {
  return state.ruler[column - 1] == 'T';
}

}  // namespace

void cursor_left() {
  if (state.column <= state.left_margin) {
    beep();
    return;
  }
  move_to_column(state.column - 1);
  echo_to_printer(ascii::BACKSPACE);
}

void cursor_right() {
  if (state.column >= state.right_margin) {
    beep();
    return;
  }
  move_to_column(state.column + 1);
  echo_to_printer(' ');
}

void cursor_home() {
  if (state.column <= state.left_margin) {
    beep();
    return;
  }
  send_repeated(ascii::BACKSPACE, state.column - state.left_margin);
  move_to_column(state.left_margin);
}

void cursor_end() {
  int target = last_text_column() + 1;
  if (state.column >= target) {
    beep();
    return;
  }
  send_repeated(' ', target - state.column);
  move_to_column(target);
}

void tab_forward() {
  if (state.column >= state.right_margin) {
    beep();
    return;
  }
  int target = state.right_margin;
  for (int k = state.column + 1; k <= state.right_margin - 1; ++k) {
    if (tab_stop_at(k)) {
      target = k;
      break;
    }
  }
  int from = state.column;
  move_to_column(target);
  send_repeated(' ', target - from);
}

void tab_back() {
  if (state.column == state.left_margin) {
    beep();
    return;
  }
  int target = state.left_margin;
  for (int k = state.column - 1; k >= state.left_margin + 1; --k) {
    if (tab_stop_at(k)) {
      target = k;
      break;
    }
  }
  int from = state.column;
  move_to_column(target);
  send_repeated(ascii::BACKSPACE, from - target);
}
