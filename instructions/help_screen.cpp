// F1: the help screen (not built yet: the key only beeps).
#include "instructions/help_screen.h"

#include "console/console_services.h"

void show_help_screen() { beep(); }
