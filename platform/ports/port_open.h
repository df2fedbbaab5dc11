// Opening a port's target without waiting, finding out what it is, and letting it go.
#pragma once

#include <termios.h>

#include <cstdint>

#include "platform/ports/port_target.h"

namespace platform {

// What the open target turned out to be; it decides what "accepted" means.
enum class LineKind : std::uint8_t {
  Parallel,  // an lp or USB printer device: its status lines are asked
  Serial,    // a tty: data set ready is asked
  Fifo,      // a reader takes the bytes; none there means refused
  File,      // a regular file: the bytes are appended
  Device,    // any other device (/dev/null, /dev/full): only the write tells
  Socket,    // a network printer's TCP connection: only the write tells
};

// The open descriptor, or -1 when the target cannot be opened now (no reader on a FIFO,
// missing device, no permission, a directory, the program's own terminal ...).
int open_target(const PortTarget& target);
LineKind line_kind(int fd);

// The lp driver retries an erroring printer without end unless told to give up at once.
// USB printers do not know this request; their writes fail on their own.
void abort_on_lp_error(int fd);

// Lets the bytes through a serial line (any tty) unchanged; keeps the speed, parity, word
// length and flow control the system set. The settings found are kept in `saved`.
bool prepare_serial_line(int fd, termios& saved);
// Waits a bounded time for queued bytes, then gives the line its settings back.
void release_serial_line(int fd, const termios& saved, int wait_ms);

}  // namespace platform
