// The Linux machine: runs the program in the user's terminal with the real printer ports.
#pragma once

namespace platform {

// Sets up the terminal and the ports, runs the program, and gives the terminal back whatever
// way the program ends. Returns the process's exit code.
int run_on_linux(void (*program)());

// True when the program's file belongs to the system's package manager: F7's choices are then
// kept only in the user's settings file.
bool packaged_program_file();

}  // namespace platform
