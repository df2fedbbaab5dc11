// print_char: picks the port driver, keeps the head column, and brings a dot-matrix head back
// to the next column after each character typed in Character mode.
#include "printer/print_char.h"

#include "app/program_state.h"
#include "platform/scan_codes.h"
#include "printer/port_driver.h"

namespace {

int send(std::uint8_t character) {
  return state.parallel_port >= 0 ? send_parallel(character) : send_serial(character);
}

bool repositions(std::uint8_t character) {
  return state.typing_output == 1 && state.typing_mode == TypingMode::Character &&
         state.printer_type == DOT_MATRIX && character != ascii::BACKSPACE &&
         character != ascii::LINE_FEED && character != ascii::FORM_FEED &&
         character != ascii::ENTER;
}

}  // namespace

int print_char(std::uint8_t character) {
  if (state.abort_printing == 1) return 1;
  int result = send(character);
  if (repositions(character)) {
    if (result == 0) result = send(ascii::ENTER);
    for (int i = 0; i <= state.head_column && result == 0; ++i) result = send(' ');
  }
  if (character == ascii::BACKSPACE)
    --state.head_column;
  else
    ++state.head_column;
  return result;
}
