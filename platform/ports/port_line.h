// One port's open device or file: opened at the first byte, kept open, let go after an error.
#pragma once

#include <termios.h>

#include <cstdint>

#include "platform/machine.h"
#include "platform/ports/port_target.h"

namespace platform {

// What the open target turned out to be; it decides what "accepted" means.
enum class LineKind : std::uint8_t {
  Parallel,  // an lp or USB printer device: its status lines are asked
  Serial,    // a tty: data set ready is asked
  Fifo,      // a reader takes the bytes; none there means refused
  File,      // a regular file: the bytes are appended
  Device,    // any other device (/dev/null, /dev/full): only the write tells
};

struct PortLine {
  int fd = -1;                     // -1 until the first byte, and again after an error
  LineKind kind = LineKind::File;  // what fd is; meaningful while it is open
  termios saved{};                 // a serial line's own settings, given back when let go
  long long status_good_ms = -1;   // when the printer last said ready; -1 for not lately
};

// Offers one byte to the target, opening it first when needed.
PortAnswer offer_to_line(PortLine& line, const PortTarget& target, std::uint8_t byte,
                         int busy_wait_ms);
void close_line(PortLine& line, int busy_wait_ms);

}  // namespace platform
