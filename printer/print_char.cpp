// print_char: picks the port driver, keeps the head column, and brings a dot-matrix head back
// to the next column after each character typed in Character mode.
#include "printer/print_char.h"

#include "base/program_state.h"
#include "platform/scan_codes.h"
#include "printer/port_driver.h"

namespace ribbonet {

namespace {

int send(std::uint8_t character, PrintSource from) {
  return state.printer.parallel_port >= 0 ? send_parallel(character, from)
                                          : send_serial(character, from);
}

bool repositions(std::uint8_t character, PrintSource from) {
  return from == PrintSource::Typing && state.typing.typing_mode == TypingMode::Character &&
         state.printer.printer_type == DOT_MATRIX && character != ascii::BACKSPACE &&
         character != ascii::LINE_FEED && character != ascii::FORM_FEED &&
         character != ascii::ENTER;
}

// After a give-up the head is not where head_column says. A line end that was given up left
// it on the old paper line, so the next print begins a fresh line; a return given up after a
// character left it anywhere on this line, so it goes back to the edge and out to its column.
int bring_head_back(PrintSource from) {
  int result = send(ascii::ENTER, from);
  if (state.printer.head_place == HeadPlace::LineEndOwed) {
    if (result == 0) result = send(ascii::LINE_FEED, from);
  } else {
    for (int i = 0; i < state.printer.head_column && result == 0; ++i) result = send(' ', from);
  }
  if (result == 0) state.printer.head_place = HeadPlace::Known;
  return result;
}

}  // namespace

int print_char(std::uint8_t character, PrintSource from) {
  if (state.printer.abort_printing) return 1;
  // Given up again on the way back: the character is not offered and the head stays lost.
  if (state.printer.head_place != HeadPlace::Known && bring_head_back(from) != 0) return 1;
  int result = send(character, from);
  if (repositions(character, from) && result == 0) {
    result = send(ascii::ENTER, from);
    for (int i = 0; i <= state.printer.head_column && result == 0; ++i) result = send(' ', from);
    if (result != 0) state.printer.head_place = HeadPlace::ColumnLost;
  }
  if (character == ascii::BACKSPACE)
    --state.printer.head_column;
  else
    ++state.printer.head_column;
  return result;
}

void end_paper_line() {
  if (state.printer.abort_printing && state.printer.paper_line_begun)
    state.printer.head_place = HeadPlace::LineEndOwed;
  state.printer.head_column = 0;
}

}  // namespace ribbonet
