// What a printer's status lines say: ready to take a byte or not.
#pragma once

#include "platform/linux/ports/port_open.h"
#include "platform/linux/ports/port_target.h"

namespace platform {

enum class LineStatus { Ready, NotReady, Failed };

// A parallel printer takes a byte only when it is selected and shows no error. Linux gives the
// lines as they are on the connector, so the error line reads 1 while there is no error.
bool parallel_status_ready(int status);

// A serial printer takes a byte only while it drives data set ready.
bool serial_status_ready(int modem_lines);

// A USB printer's status costs a request over the bus, so a good answer is believed for this
// long while the bytes keep flowing.
inline constexpr int STATUS_FRESH_MS = 200;

// The lp or USB printer device's status lines; false when the device is no printer device or
// has gone.
bool read_lp_status(int fd, int* status);

// Whether the open line takes a byte now. A target whose status is not to be trusted is
// always ready; a parallel printer's good answer is believed for STATUS_FRESH_MS.
LineStatus line_status(PortLine& line, const PortTarget& target);

}  // namespace platform
