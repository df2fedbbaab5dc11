// The reading of every key of every screen.
#pragma once

#include "console/console_services.h"

namespace ribbonet {

// The next key; the notice and a message on the screen go with it.
Keystroke read_key();

}  // namespace ribbonet
