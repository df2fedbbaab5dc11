// Asking a port's target, without printing anything, whether it would take a byte now, and if
// not, why: for `ribbonette --ports`.
#pragma once

#include <string>

#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/port_trouble.h"

namespace platform {

// A device's status lines, a file's or FIFO's openness, a network printer's connection; a
// print queue is asked through the queue module (loaded only for a queue target). Makes no
// file and sends no byte; waits about two seconds at most for a network printer.
// A queue's own name, as its server gives it (the default destination's for "cups:"), goes
// into `queue_name` when given and known.
PortTrouble probe_target(const PortTarget& target, const char* port_name,
                         std::string* queue_name = nullptr);

}  // namespace platform
