// A network printer's raw TCP port as a printer port: the name looked up and the connection
// made without ever waiting longer than the busy wait, each byte sent at once.
#pragma once

#include <netdb.h>

#include <memory>

#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/port_trouble.h"
#include "platform/linux/ports/port_write.h"

namespace platform {

// A host name being looked up on a thread of its own. A lookup that did not end in time is
// kept, and the next attempt waits on it again instead of starting another.
struct NameLookup;
using PendingLookup = std::shared_ptr<NameLookup>;

// A connected, non-blocking socket to the target's host and port that sends each byte at once,
// or -1 when the name does not resolve, the printer refuses the connection or does not answer
// within wait_ms, all taken together; why in `trouble`. The waits go through `waiter`.
int connect_socket(const PortTarget& target, int wait_ms, PendingLookup& pending,
                   PortTrouble& trouble, const PortWaiter& waiter);

// The connection to the first of `addresses` that answers before the deadline, or -1 with
// why not in `trouble`. The addresses take turns by family (IPv6, IPv4, IPv6 ...), a new
// attempt starting every CONNECT_STAGGER_MS while the earlier ones are still under way, or at
// once when the one before has failed; the first to stand wins.
int connect_first(const addrinfo* addresses, long long deadline_ms, PortTrouble& trouble,
                  const PortWaiter& waiter);
inline constexpr int CONNECT_STAGGER_MS = 250;

// Bytes sent and not yet taken by the printer are held in the program's socket up to this
// many before the byte waits: all a connection that dies can lose.
inline constexpr int UNSENT_BYTES_HELD = 4096;

// The bytes written to the connection that the printer has not acknowledged yet.
int socket_unsent(int fd);

// Waits up to wait_ms for the bytes the printer has not taken yet to fall below
// UNSENT_BYTES_HELD; false when they did not.
bool socket_has_room(int fd, int wait_ms, const PortWaiter& waiter);

// What became of the connection from the printer's side. Whatever the printer sent back (some
// report their status) is read and dropped, so it can never fill the connection.
enum class SocketState { Open, Closed, Reset };
SocketState socket_state(int fd);

}  // namespace platform
