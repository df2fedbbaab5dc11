// F5 and F6: tab stops on the ruler.
#include "base/program_state.h"
#include "console/console_services.h"
#include "typing/editing_keys.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

void show_ruler_cell(char character) {
  state.margins.ruler[state.typing.column - 1] = character;
  set_cursor(RULER_ROW, state.typing.column - 1);
  write_teletype(static_cast<std::uint8_t>(character));
  // Comes last because it highlights the marker from what the screen now shows and takes the
  // cursor back to the typing row.
  move_to_column(state.typing.column);
}

}  // namespace

void set_tab() {
  if (state.typing.column > LINE_CELLS) {
    beep();
    return;
  }
  char cell = state.margins.ruler[state.typing.column - 1];
  // A stop written over a margin mark would erase that mark from the ruler.
  if (cell == 'T' || cell == '[' || cell == ']') {
    beep();
    return;
  }
  show_ruler_cell('T');
}

void clear_tab() {
  if (state.typing.column > LINE_CELLS || state.margins.ruler[state.typing.column - 1] != 'T') {
    beep();
    return;
  }
  // The index counts from 0, so column 30 passes 29 and gets back '3'.
  show_ruler_cell(ruler_mark(state.typing.column - 1));
}

}  // namespace ribbonet
