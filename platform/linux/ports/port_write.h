// Writing one byte without ever blocking, waiting a bounded time for a busy printer.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

// What the program does while a port waits, handed to the ports when they are made. The Linux
// machine reads the keys typed meanwhile, each at the time it comes; a waiter without a
// function (the ports of --ports, the way out) just polls or sleeps.
struct PortWaiter {
  // Returns when `fd` takes bytes (fd -1: never), when `ms` have passed, or at a signal.
  void (*wait)(void* owner, int fd, int ms) = nullptr;
  void* owner = nullptr;

  // Every wait of a port, in slices: up to `ms` for `fd` to take bytes (-1: the time alone).
  void wait_for_line(int fd, int ms) const;
};

enum class WriteResult { Written, Busy, Failed };

// How to wait between tries: the lp driver cannot be polled (it always says writable).
enum class BusyWait { Poll, Sleep };

// Busy when the byte was still not taken after wait_ms; Failed on any error.
WriteResult write_byte(int fd, std::uint8_t byte, int wait_ms, BusyWait how,
                       const PortWaiter& waiter);

}  // namespace platform
