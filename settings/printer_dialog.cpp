// F7: the printer and port dialog (not built yet: the key only beeps).
#include "settings/printer_dialog.h"

#include "console/console_services.h"

void printer_dialog() { beep(); }
