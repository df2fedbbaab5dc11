// The basic operations on the line being typed.
#include "typing/line_buffer.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "typing/typing_screen.h"

namespace ribbonet {

int last_text_column() {
  for (int k = state.margins.right_margin; k >= state.margins.left_margin; --k)
    if (state.typing.line_buffer[k] != ' ') return k;
  return state.margins.left_margin - 1;
}

// Typed control codes are drawn as their glyphs, so that the row shows the line as it is
// stored and a line feed in it cannot run over the rows below.
void redraw_line_from(int first, int last) {
  if (last < first) return;
  set_cursor(TYPING_ROW, first - 1);
  for (int k = first; k <= last; ++k)
    write_teletype_glyph(static_cast<std::uint8_t>(state.typing.line_buffer[k]));
}

void append_char(std::uint8_t character) {
  state.typing.line_buffer[state.typing.column] = static_cast<char>(character);
  redraw_line_from(state.typing.column, last_text_column());
  move_to_column(state.typing.column + 1);
  echo_to_printer(character);
}

void fill_line_buffer_with_blanks() {
  for (int k = 1; k <= LINE_CELLS; ++k) state.typing.line_buffer[k] = ' ';
  state.typing.line_buffer[LINE_CELLS + 1] = 0;
}

void empty_history() {
  for (int slot = 0; slot < HISTORY_LINES; ++slot) {
    for (int i = 0; i < LINE_CELLS; ++i) state.typing.history_lines[slot][i] = ' ';
    state.typing.history_lines[slot][LINE_CELLS] = 0;
    state.typing.history_order[slot] = static_cast<int16>(slot);
  }
}

}  // namespace ribbonet
