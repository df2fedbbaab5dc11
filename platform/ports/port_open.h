// Opening a port's target without waiting, and finding out what it is.
#pragma once

#include "platform/ports/port_line.h"
#include "platform/ports/port_target.h"

namespace platform {

// The open descriptor, or -1 when the target cannot be opened now (no reader on a FIFO,
// missing device, no permission, a directory, the program's own terminal ...).
int open_target(const PortTarget& target);
LineKind line_kind(int fd);

}  // namespace platform
