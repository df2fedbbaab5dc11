// One whole program run on the scripted machine, single-threaded, from start to the last key.
#pragma once

#include <cstddef>
#include <string>

#include "bench/key_streams.h"
#include "tests/support/scripted_machine.h"

namespace bench {

struct ScriptedRun {
  std::size_t allocations = 0;  // heap allocations from the program's start to its last key
  long bytes_offered = 0;       // bytes the program offered to LPT1
  bool used_every_key = false;  // the run ended because the keys ran out, not otherwise
};

// Starts the program afresh (state as in a new process, LPT1 accepting everything, the given
// printer kind) and hands it the keys. The machine is the caller's so that it can be looked at.
ScriptedRun run_keys(platform::ScriptedMachine& machine, const KeyStream& keys, char printer_type);

}  // namespace bench
