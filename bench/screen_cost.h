// What an ideal program would have to send to the terminal to bring one screen to the next:
// the cells that changed, and the bytes that would carry them.
#pragma once

#include "platform/machine.h"

namespace bench {

struct ScreenChange {
  long cells = 0;  // cells whose character or attribute changed
  long bytes = 0;  // bytes needed to write them and put the cursor back (see screen_cost.cpp)
};

ScreenChange screen_change(const platform::VideoMemory& before, const platform::VideoMemory& after);

}  // namespace bench
