// F4: the margins dialog (not built yet: the key only beeps).
#include "settings/margins_dialog.h"

#include "console/console_services.h"

void margins_dialog() { beep(); }
