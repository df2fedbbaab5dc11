// The key loop, the reading of keys, and the way out.
#pragma once

#include "console/console_services.h"

Keystroke read_key();
// One key of the typing screen, through its key table.
void handle_key(Keystroke key);
[[noreturn]] void main_loop();
void exit_dialog();
[[noreturn]] void exit_program();
