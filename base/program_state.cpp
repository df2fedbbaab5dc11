// The program's state and its start values, and the port a port code selects.
#include "base/program_state.h"

namespace ribbonet {

// Kept in initialised data so that the loader brings the saved settings with the program.
__attribute__((used)) SettingsBlock settings_block = {{'R', 'B'}, '0', DOT_MATRIX};

ProgramState state;

void reset_program_state() {
  state = ProgramState{};
  settings_block = SettingsBlock{{'R', 'B'}, '0', DOT_MATRIX};
}

void apply_port_code(int code) {
  if (code == 5) code = 0;  // PRN is the first parallel port
  if (code >= 0 && code <= 2) {
    state.printer.parallel_port = static_cast<int16>(code);
    state.printer.serial_port = -1;
  } else if (code == 3 || code == 4) {
    state.printer.serial_port = static_cast<int16>(code - 3);
    state.printer.parallel_port = -1;
  } else {
    // A settings byte that is no port code (a damaged file): the first parallel port.
    state.printer.parallel_port = 0;
    state.printer.serial_port = -1;
  }
}

}  // namespace ribbonet
