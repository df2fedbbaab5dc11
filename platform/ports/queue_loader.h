// Which targets are print queues, and opening a queue port from the module that prints to them.
#pragma once

#include <memory>

#include "platform/ports/queue_link.h"

namespace platform {

// True for the targets that name a queue (ipp://, ipps://, cups:), whether well formed or not.
bool is_queue_target(const char* text);

// The queue port, from the module beside the program (else in the folder it is installed to).
// Without the module every byte is refused, and the reason is given on stderr at the end.
std::unique_ptr<QueueLink> open_queue_port(const char* target, const char* port_name);

}  // namespace platform
