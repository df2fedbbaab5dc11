// LPT1 with nothing named and no printer device behind it prints to the print server's
// default queue, when the queue ports' module is there and the server has one: today's desks
// reach their printers through the print server, not a parallel port.
#pragma once

#include <memory>

#include "platform/ports/port_target.h"
#include "platform/ports/queue_link.h"

namespace platform {

// The print server's default queue, as a target.
inline constexpr const char* DEFAULT_QUEUE_TARGET = "cups:";

// For LPT1 (slot 0) left to its default device when that device is not there: the default
// queue's port, with `target` made "cups:" (TargetSource::DefaultQueue). Otherwise, or when
// the module is missing or the server has no default queue, nothing, and `target` unchanged.
std::unique_ptr<QueueLink> default_queue_port(int slot, PortTarget& target);

// The answer of check_now() that says the server has the queue, whether or not it would take a
// job now.
bool queue_exists(PortTrouble trouble);

}  // namespace platform
