// Opening a port's target without waiting, finding out what it is, and letting it go.
#pragma once

#include <termios.h>

#include <cstdint>

#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/socket_line.h"
#include "platform/linux/ports/unconfirmed_bytes.h"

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

// One port's open device, file or connection.
struct PortLine {
  int fd = -1;                              // -1 until the first byte, and again after an error
  LineKind kind = LineKind::File;           // what fd is; meaningful while it is open
  termios saved{};                          // a serial line's own settings, given back when let go
  long long status_good_ms = -1;            // when the printer last said ready; -1 for not lately
  PendingLookup lookup;                     // a network printer's name still being looked up
  long long connected_ms = -1;              // when the network printer's connection was made
  long long bytes_written = 0;              // bytes written since the line was opened
  bool line_ended = false;                  // a line end was written since then
  PortTrouble trouble = PortTrouble::None;  // why the last byte was refused; None once taken
  UnconfirmedBytes unconfirmed;             // what a network printer may not have printed yet
};

// A printer that hangs up within this long of the connection being made is taken to refuse
// it (one that is busy with another, say), not to have printed and sat idle.
inline constexpr int HANG_UP_GRACE_MS = 1000;

// Opens the line to the target and readies it as its kind asks; false when it cannot be
// opened now. A network printer's name and connection are waited for busy_wait_ms at most,
// through `waiter`.
bool open_line(PortLine& line, const PortTarget& target, int busy_wait_ms,
               const PortWaiter& waiter);
// Lets the line go; a serial line may send what it still holds for busy_wait_ms.
void close_line(PortLine& line, int busy_wait_ms, const PortWaiter& waiter);
// A network printer closes a connection it has been idle on, to serve others; a connection
// found closed before the byte is let go, and made afresh at once when it had printed and
// sat idle. True when the printer hung up before taking anything instead: reset (it had not
// read what it was sent), closed before a byte was written, or within HANG_UP_GRACE_MS of the
// connection being made; that byte is refused, and the next offer connects afresh and sends
// again what the printer may not have printed.
bool printer_hung_up(PortLine& line, int busy_wait_ms, const PortWaiter& waiter);

// Why a device, FIFO or file could not be opened, from the error the system gave.
PortTrouble open_trouble(int error);

}  // namespace platform
