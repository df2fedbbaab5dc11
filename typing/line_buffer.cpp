// The basic operations on the line being typed.
#include "typing/line_buffer.h"

#include "app/program_state.h"
#include "console/console_services.h"
#include "typing/typing_screen.h"

int last_text_column() {
  for (int k = state.right_margin; k >= state.left_margin; --k)
    if (state.line_buffer[k] != ' ') return k;
  return state.left_margin - 1;
}

// Typed control codes are drawn as their glyphs, so that the row shows the line as it is
// stored and a line feed in it cannot run over the rows below.
void redraw_line_from(int first, int last) {
  if (last < first) return;
  set_cursor(TYPING_ROW, first - 1);
  for (int k = first; k <= last; ++k)
    write_teletype_glyph(static_cast<std::uint8_t>(state.line_buffer[k]));
}

void append_char(std::uint8_t character) {
  state.line_buffer[state.column] = static_cast<char>(character);
  redraw_line_from(state.column, last_text_column());
  move_to_column(state.column + 1);
  echo_to_printer(character);
}

void fill_line_buffer_with_blanks() {
  for (int k = 1; k <= LINE_CELLS; ++k) state.line_buffer[k] = ' ';
  state.line_buffer[LINE_CELLS + 1] = 0;
}

void empty_history() {
  for (int slot = 0; slot < HISTORY_LINES; ++slot) {
    for (int i = 0; i < LINE_CELLS; ++i) state.history_lines[slot][i] = ' ';
    state.history_lines[slot][LINE_CELLS] = 0;
    state.history_order[slot] = static_cast<int16>(slot);
  }
}
