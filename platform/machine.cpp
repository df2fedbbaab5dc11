// The one machine the program talks to.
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

}  // namespace platform
