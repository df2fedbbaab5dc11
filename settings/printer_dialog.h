// F7: the printer kind and the port.
#pragma once

#include "console/screen_items.h"

namespace ribbonet {

extern const ScreenItemTable printer_dialog_items;

void printer_dialog();

}  // namespace ribbonet
