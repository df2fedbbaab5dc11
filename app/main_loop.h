// The key loop and the way out.
#pragma once

#include "console/message_line.h"

namespace ribbonet {

// One key of the typing screen, through its key table.
void handle_key(Keystroke key);
[[noreturn]] void main_loop();
void exit_dialog();
// Y to the exit question: the line typed is printed, and the program ends.
[[noreturn]] void leave_program();

}  // namespace ribbonet
