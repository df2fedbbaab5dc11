// The clock every wait of the program is measured by, and a short pause.
#pragma once

namespace platform {

// Milliseconds of a monotonic clock: only differences between two readings mean anything.
long long monotonic_ms();
void pause_ms(int ms);

}  // namespace platform
