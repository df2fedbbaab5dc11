// Putting typed text on paper: a finished line, and each key in Character mode.
#include "base/program_state.h"
#include "console/console_services.h"
#include "platform/scan_codes.h"
#include "printer/print_char.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

// Sends the cells not yet on the paper: from head_column + 1 through the last non-blank cell.
void send_line_text() {
  int first = state.printer.head_column + 1;
  if (first > LINE_CELLS) return;
  // Backspaces sent in Character mode can leave the count left of the paper's edge.
  if (first < 1) first = 1;
  int last = first;
  for (int k = LINE_CELLS; k > first; --k) {
    if (state.typing.line_buffer[k] != ' ') {
      last = k;
      break;
    }
  }
  state.printer.abort_printing = false;
  for (int k = first; k <= last && !state.printer.abort_printing; ++k)
    print_char(static_cast<std::uint8_t>(state.typing.line_buffer[k]), PrintSource::Typing);
}

void roll_into_history() {
  scroll_window_up(1, HISTORY_TOP_ROW, 0, TYPING_ROW, LAST_COLUMN, NORMAL);
  int16 oldest = state.typing.history_order[0];
  for (int i = 0; i < HISTORY_LINES - 1; ++i)
    state.typing.history_order[i] = state.typing.history_order[i + 1];
  state.typing.history_order[HISTORY_LINES - 1] = oldest;
  move_to_column(state.margins.left_margin);
  char* slot = state.typing.history_lines[state.typing.history_order[HISTORY_LINES - 1]];
  for (int i = 0; i < LINE_CELLS; ++i) slot[i] = state.typing.line_buffer[i + 1];
  fill_line_buffer_with_blanks();
}

}  // namespace

void print_line(int end_line) {
  if (state.typing.typing_mode == TypingMode::Line) send_line_text();
  if (end_line != 1) return;
  print_char(ascii::ENTER, PrintSource::Typing);
  print_char(ascii::LINE_FEED, PrintSource::Typing);
  end_paper_line();
  roll_into_history();
}

void echo_to_printer(std::uint8_t character) {
  if (state.typing.typing_mode != TypingMode::Character) return;
  while (state.printer.head_column < state.margins.left_margin - 1 && !state.printer.abort_printing)
    print_char(' ', PrintSource::Typing);
  if (!state.printer.abort_printing) print_char(character, PrintSource::Typing);
  state.printer.abort_printing = false;
}

}  // namespace ribbonet
