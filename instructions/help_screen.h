// F1: the help screen of the typing screen.
#pragma once

#include "console/screen_items.h"

namespace ribbonet {

extern const ScreenItemTable help_items;

void show_help_screen();

}  // namespace ribbonet
