// The program's state and its start values.
#include "base/program_state.h"

namespace ribbonet {

// Kept in initialised data so that the loader brings the saved settings with the program.
__attribute__((used)) SettingsBlock settings_block = {{'R', 'B'}, '0', DOT_MATRIX};

ProgramState state;

void reset_program_state() {
  state = ProgramState{};
  settings_block = SettingsBlock{{'R', 'B'}, '0', DOT_MATRIX};
}

}  // namespace ribbonet
