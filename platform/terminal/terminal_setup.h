// Taking the terminal over and giving it back: the checks before the screen is touched, the
// start of the screen library, and the restore that every way out goes through.
#pragma once

namespace platform {

// Exit code when the program cannot start on this terminal.
inline constexpr int EXIT_NO_TERMINAL = 3;
// Exit code when the terminal goes away or a fatal error ends the program.
inline constexpr int EXIT_FATAL = 1;

// Checks stdin and stdout are a terminal and TERM names one that can place the cursor. On
// failure writes the reason to stderr (the screen is still untouched) and returns false.
bool check_terminal();
// Starts the screen library on the terminal; false (with a message on stderr) if it fails.
bool start_terminal();
// Gives the terminal back as it was: cursor style and shape, modes, the screen. Safe to call
// more than once and from any way out; never waits for a terminal that stopped reading once
// the program is asked to end.
void restore_terminal();
// After a stop from outside: the program's modes and the full-screen state again, when the
// program has the terminal (is in the foreground); then the caller draws the whole screen anew.
bool resume_terminal();
// True between start_terminal and restore_terminal.
bool terminal_is_up();
// Restores the terminal, writes the message to stderr and ends the process with EXIT_FATAL.
[[noreturn]] void fatal_error(const char* message);
// The locale's text is UTF-8.
bool locale_is_utf8();

}  // namespace platform
