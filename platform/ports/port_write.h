// Writing one byte without ever blocking, waiting a bounded time for a busy printer; the
// clock the ports wait by.
#pragma once

#include <cstdint>

namespace platform {

// A monotonic clock in milliseconds, and a short pause.
long long monotonic_ms();
void pause_ms(int ms);

enum class WriteResult { Written, Busy, Failed };

// How to wait between tries: the lp driver cannot be polled (it always says writable).
enum class BusyWait { Poll, Sleep };

// Busy when the byte was still not taken after wait_ms; Failed on any error.
WriteResult write_byte(int fd, std::uint8_t byte, int wait_ms, BusyWait how);

}  // namespace platform
