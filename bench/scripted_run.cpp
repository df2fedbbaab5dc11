// Runs the program's own main loop on a scripted machine; the machine unwinds it when the
// script is over.
#include "bench/scripted_run.h"

#include "app/main_loop.h"
#include "base/program_state.h"
#include "bench/allocation_counter.h"

using namespace ribbonet;

namespace bench {

ScriptedRun run_keys(platform::ScriptedMachine& machine, const KeyStream& keys, char printer_type) {
  reset_program_state();
  settings_block.port_code = '0';
  settings_block.stored_printer_type = printer_type;
  machine.video = {};
  machine.video.mode = 3;
  // The machine's own record of the paper would be counted as the program's allocation.
  machine.port(platform::PortName::LPT1).record = false;
  machine.add_keys(keys.data(), keys.size());
  platform::use_machine(machine);

  ScriptedRun run;
  start_counting_allocations();
  try {
    main_loop();
  } catch (const platform::ScriptedMachine::ScriptOver&) {
    run.used_every_key = machine.keys_left() == 0;
  } catch (const platform::ScriptedMachine::ProcessEnded&) {
  }
  run.allocations = stop_counting_allocations();
  run.bytes_offered = machine.port(platform::PortName::LPT1).offers;
  return run;
}

}  // namespace bench
