// F2: the instructions viewer (not built yet: the key only beeps).
#include "instructions/instructions_viewer.h"

#include "console/console_services.h"

void open_instructions() { beep(); }
