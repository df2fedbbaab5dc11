// print_char: offers each character to the port until it is taken, offered again after each F10;
// keeps the head column, and brings a dot-matrix head back to the next column after each
// character typed in Character mode.
#include "printer/print_char.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"
#include "printer/printer_not_ready.h"

namespace ribbonet {

namespace {

// The character offered to the selected port, again after each F10 until it is taken; 0 when
// it was taken, 1 when the user gave up.
int send(std::uint8_t character, PrintSource from) {
  bool parallel = state.printer.parallel_port >= 0;
  platform::PortKind kind = parallel ? platform::PortKind::Parallel : platform::PortKind::Serial;
  int port = parallel ? state.printer.parallel_port : state.printer.serial_port;
  bool refused;
  do {
    refused =
        platform::machine().offer_byte(kind, port, character) != platform::PortAnswer::Accepted;
    // Whether the paper line holds anything yet decides what a give-up leaves behind.
    if (!refused)
      state.printer.paper_line_begun =
          character != ascii::LINE_FEED && character != ascii::FORM_FEED;
    if (refused)
      printer_not_ready(PrintStop::PrinterFault, from);
    else if (from == PrintSource::Manual && drain_keys_for(ascii::ESC))
      printer_not_ready(PrintStop::Interrupted, from);
  } while (refused && !state.printer.abort_printing);
  return state.printer.abort_printing ? 1 : 0;
}

bool repositions(std::uint8_t character, PrintSource from) {
  return from == PrintSource::Typing && state.typing.typing_mode == TypingMode::Character &&
         state.printer.printer_type == DOT_MATRIX && character != ascii::BACKSPACE &&
         character != ascii::LINE_FEED && character != ascii::FORM_FEED &&
         character != ascii::CARRIAGE_RETURN;
}

// The carriage back to the edge, then out by `blanks` columns.
int return_carriage(int blanks, PrintSource from) {
  int result = send(ascii::CARRIAGE_RETURN, from);
  for (int i = 0; i < blanks && result == 0; ++i) result = send(' ', from);
  return result;
}

// After a give-up the head is not where head_column says. A line end that was given up left
// it on the old paper line, so the next print begins a fresh line; a return given up after a
// character left it anywhere on this line, so it goes back to the edge and out to its column.
int bring_head_back(PrintSource from) {
  int result;
  if (state.printer.head_place == HeadPlace::LineEndOwed) {
    result = send(ascii::ENTER, from);
    if (result == 0) result = send(ascii::LINE_FEED, from);
  } else {
    result = return_carriage(state.printer.head_column, from);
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
    result = return_carriage(state.printer.head_column + 1, from);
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
