// Every wait for a key is a moment at which the terminal is brought up to date, so the change
// between two waits is what one key cost the screen.
#include "bench/screen_change_machine.h"

#include "app/main_loop.h"
#include "base/program_state.h"

using namespace ribbonet;

namespace bench {

// A terminal starts out blank in the normal attribute.
ScreenChangeMachine::ScreenChangeMachine(const KeyStream& keys) : keys_(keys) {
  for (auto& row : shown_.cells)
    for (platform::Cell& cell : row) cell = {' ', 7};
}

platform::Keystroke ScreenChangeMachine::read_keystroke() {
  changes_.push_back(screen_change(shown_, video));
  shown_ = video;
  if (next_ == keys_.size()) throw Over{};
  return keys_[next_++];
}

std::vector<ScreenChange> screen_changes_for(const KeyStream& keys) {
  reset_program_state();
  settings_block.port_code = '0';
  settings_block.stored_printer_type = 'L';
  ScreenChangeMachine machine(keys);
  machine.video.mode = 3;
  platform::use_machine(machine);
  try {
    main_loop();
  } catch (const ScreenChangeMachine::Over&) {
  }
  return machine.changes();
}

}  // namespace bench
