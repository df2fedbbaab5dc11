// Placeholder until the terminal machine is built.
#include "platform/terminal/terminal_machine.h"

#include <cstdio>

namespace platform {

int run_on_terminal(void (*)()) {
  std::fputs("RIBBONET.EXE: the terminal is not supported yet\n", stderr);
  return 1;
}

}  // namespace platform
