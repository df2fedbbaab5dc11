// The time the ports wait by: a monotonic clock in milliseconds and a short pause.
#pragma once

namespace platform {

long long monotonic_ms();
void pause_ms(int ms);

}  // namespace platform
