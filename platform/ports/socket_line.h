// A network printer's raw TCP port as a printer port: the name looked up and the connection
// made without ever waiting longer than the busy wait, each byte sent at once.
#pragma once

#include <memory>

#include "platform/ports/port_target.h"

namespace platform {

// A host name being looked up on a thread of its own. A lookup that did not end in time is
// kept, and the next attempt waits on it again instead of starting another.
struct NameLookup;
using PendingLookup = std::shared_ptr<NameLookup>;

// A connected, non-blocking socket to the target's host and port that sends each byte at once,
// or -1 when the name does not resolve, the printer refuses the connection or does not answer
// within wait_ms, all taken together.
int connect_socket(const PortTarget& target, int wait_ms, PendingLookup& pending);

// Whether the printer has closed or reset the connection. Whatever the printer sent back (some
// report their status) is read and dropped, so it can never fill the connection.
bool socket_closed(int fd);

}  // namespace platform
