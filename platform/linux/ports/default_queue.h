// LPT1 with nothing named and no printer device behind it prints to the print server's
// default queue, when the queue ports' module is there and the server has one: today's desks
// reach their printers through the print server, not a parallel port.
#pragma once

#include <memory>
#include <string>

#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/queue_link.h"

namespace platform {

// The print server's default queue, as a target.
inline constexpr const char* DEFAULT_QUEUE_TARGET = "cups:";

// LPT1 (slot 0) left to its default device, and that device is not there: the default queue
// may stand in for it.
bool may_take_default_queue(int slot, const PortTarget& target);

// `target` made the default queue's ("cups:", TargetSource::DefaultQueue), its status setting
// kept.
void take_default_queue(PortTarget& target);

// For `--ports`: when LPT1 may take the default queue and the server has one, `target` is made
// the queue's and what the queue said is in `said`; else false and `target` unchanged. The
// program itself decides at LPT1's first byte instead (PrinterPorts), so its start asks no
// server and loads no module for it.
// The queue's own name goes into `queue_name` when given and the server names it.
bool ask_default_queue(int slot, PortTarget& target, PortTrouble& said,
                       std::string* queue_name = nullptr);

// The answer of check_now() that says the server has the queue, whether or not it would take a
// job now.
bool queue_exists(PortTrouble trouble);

// For a refusal of the default queue that leaves LPT1 undecided, since the server may answer
// later (it is silent, not running, or not found now): the reason in the words of a print
// server's absence; None when the refusal decides against the queue (the server has no default
// queue, the module is not there), and LPT1 goes to its device.
PortTrouble server_away(PortTrouble trouble);

}  // namespace platform
