// The program's entry: the two options a Linux user expects, then the typewriter.
#include <cstdio>
#include <cstring>

#include "app/main_loop.h"
#include "platform/terminal/terminal_machine.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--version") == 0 && argc == 2) {
      std::printf("RIBBONET.EXE %s\n", RIBBONET_VERSION);
      return 0;
    }
    std::fprintf(stderr, "RIBBONET.EXE: unknown argument '%s'\n", argv[1]);
    return 2;
  }
  return platform::run_on_terminal(main_loop);
}
