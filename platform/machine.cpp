// The one machine the program talks to, and the slots of its printer ports.
#include "platform/machine.h"

namespace platform {

namespace {
Machine* installed = nullptr;
}

Machine& machine() {
  return *installed;
}

void use_machine(Machine& m) {
  installed = &m;
}

int port_slot(PortKind kind, int number) {
  switch (kind) {
    case PortKind::Parallel:
      return number >= 0 && number < PARALLEL_PORTS ? number : -1;
    case PortKind::Serial:
      return number >= 0 && number < SERIAL_PORTS ? PARALLEL_PORTS + number : -1;
  }
  return -1;
}

}  // namespace platform
