// The program's state and its start values, and the port a port code selects.
#include "base/program_state.h"

namespace ribbonet {

namespace {

// The settings a fresh build carries: LPT1 and a dot-matrix printer.
constexpr SettingsBlock FRESH_SETTINGS = {{'R', 'B'}, '0', DOT_MATRIX};

}  // namespace

// Kept in initialised data so that the loader brings the saved settings with the program.
__attribute__((used)) SettingsBlock settings_block = FRESH_SETTINGS;

ProgramState state;

void reset_program_state() {
  state = ProgramState{};
  settings_block = FRESH_SETTINGS;
}

void apply_port_code(int code) {
  code = port_code_or_first(code);
  if (code == PRN_CODE) code = 0;  // PRN is the first parallel port
  if (code < FIRST_SERIAL_CODE) {
    state.printer.parallel_port = static_cast<int16>(code);
    state.printer.serial_port = -1;
  } else {
    state.printer.serial_port = static_cast<int16>(code - FIRST_SERIAL_CODE);
    state.printer.parallel_port = -1;
  }
}

}  // namespace ribbonet
