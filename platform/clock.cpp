// The clock, from the standard library's steady clock.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

long long monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void pause_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
