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

// The character offered to the selected port, again after each F10 until it is taken or the
// user gives up.
PrintOutcome send(std::uint8_t character, PrintSource from) {
  const SelectedPort port = selected_port();
  bool refused;
  do {
    refused = platform::machine().offer_byte(port.kind, port.number, character) !=
              platform::PortAnswer::Accepted;
    // Whether the paper line holds anything yet decides what a give-up leaves behind.
    if (!refused)
      state.printer.paper_line_begun =
          character != ascii::LINE_FEED && character != ascii::FORM_FEED;
    if (refused)
      printer_not_ready(PrintStop::PrinterFault, from);
    else if (from == PrintSource::Manual && drain_keys_for(ascii::ESC))
      printer_not_ready(PrintStop::Interrupted, from);
  } while (refused && !print_given_up());
  return print_given_up() ? PrintOutcome::GivenUp : PrintOutcome::Sent;
}

bool repositions(std::uint8_t character, PrintSource from) {
  return from == PrintSource::Typing && state.typing.typing_mode == TypingMode::Character &&
         state.printer.printer_type == DOT_MATRIX && character != ascii::BACKSPACE &&
         character != ascii::LINE_FEED && character != ascii::FORM_FEED &&
         character != ascii::CARRIAGE_RETURN;
}

// The carriage back to the edge, then out by `blanks` columns.
PrintOutcome return_carriage(int blanks, PrintSource from) {
  PrintOutcome result = send(ascii::CARRIAGE_RETURN, from);
  for (int i = 0; i < blanks && result == PrintOutcome::Sent; ++i) result = send(' ', from);
  return result;
}

// After a give-up the head is not where head_column says. A line end that was given up left
// it on the old paper line, so the next print begins a fresh line; a return given up after a
// character left it anywhere on this line, so it goes back to the edge and out to its column.
PrintOutcome bring_head_back(PrintSource from) {
  PrintOutcome result;
  if (state.printer.head_place == HeadPlace::LineEndOwed) {
    result = send(ascii::ENTER, from);
    if (result == PrintOutcome::Sent) result = send(ascii::LINE_FEED, from);
  } else {
    result = return_carriage(state.printer.head_column, from);
  }
  if (result == PrintOutcome::Sent) state.printer.head_place = HeadPlace::Known;
  return result;
}

}  // namespace

SelectedPort selected_port() {
  if (state.printer.parallel_port >= 0)
    return {platform::PortKind::Parallel, state.printer.parallel_port};
  return {platform::PortKind::Serial, state.printer.serial_port};
}

PrintOutcome print_char(std::uint8_t character, PrintSource from) {
  if (print_given_up()) return PrintOutcome::GivenUp;
  // Given up again on the way back: the character is not offered and the head stays lost.
  if (state.printer.head_place != HeadPlace::Known &&
      bring_head_back(from) == PrintOutcome::GivenUp)
    return PrintOutcome::GivenUp;
  PrintOutcome result = send(character, from);
  if (repositions(character, from) && result == PrintOutcome::Sent) {
    result = return_carriage(state.printer.head_column + 1, from);
    if (result == PrintOutcome::GivenUp) state.printer.head_place = HeadPlace::ColumnLost;
  }
  if (character == ascii::BACKSPACE)
    --state.printer.head_column;
  else
    ++state.printer.head_column;
  return result;
}

void end_paper_line() {
  if (print_given_up() && state.printer.paper_line_begun)
    state.printer.head_place = HeadPlace::LineEndOwed;
  state.printer.head_column = 0;
}

void begin_print_run() {
  state.printer.abort_printing = false;
}

void end_print_run() {
  state.printer.abort_printing = false;
}

void give_up_printing() {
  state.printer.abort_printing = true;
}

bool print_given_up() {
  return state.printer.abort_printing;
}

bool choose_typing_port(std::uint8_t (&recode)[256]) {
  const SelectedPort port = selected_port();
  return platform::machine().choose_typing_port(port.kind, port.number, recode);
}

}  // namespace ribbonet
