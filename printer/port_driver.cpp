// One character at a time to the port, offered again after each F10 until it is taken.
#include "printer/port_driver.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"

namespace ribbonet {

int parallel_out(int port, std::uint8_t character) {
  platform::PortAnswer answer =
      platform::machine().offer_byte(platform::PortKind::Parallel, port, character);
  return answer == platform::PortAnswer::Accepted ? 0 : 1;
}

int serial_out(int port, std::uint8_t character) {
  platform::PortAnswer answer =
      platform::machine().offer_byte(platform::PortKind::Serial, port, character);
  return answer == platform::PortAnswer::Accepted ? 0 : 1;
}

namespace {

using PortOut = int (*)(int, std::uint8_t);

int send_with_retry(PortOut out, int port, std::uint8_t character, PrintSource from) {
  bool refused;
  do {
    refused = out(port, character) != 0;
    // Whether the paper line holds anything yet decides what a give-up leaves behind.
    if (!refused)
      state.printer.paper_line_begun =
          character != ascii::LINE_FEED && character != ascii::FORM_FEED;
    if (refused)
      printer_not_ready(1, from);
    else if (from == PrintSource::Manual && drain_keys_for(ascii::ESC))
      printer_not_ready(0, from);
  } while (refused && !state.printer.abort_printing);
  return state.printer.abort_printing ? 1 : 0;
}

}  // namespace

int send_parallel(std::uint8_t character, PrintSource from) {
  return send_with_retry(parallel_out, state.printer.parallel_port, character, from);
}

int send_serial(std::uint8_t character, PrintSource from) {
  return send_with_retry(serial_out, state.printer.serial_port, character, from);
}

}  // namespace ribbonet
