// What the ports ask of a print queue port, and where they get one. The queue ports live in a
// module of their own (libribbonet-queue.so, with the print server's client library and the
// page drawing), loaded only when a port names a queue, so the program starts without those
// libraries otherwise.
#pragma once

#include <csignal>
#include <cstdint>
#include <memory>

#include "platform/linux/ports/port_trouble.h"
#include "platform/machine.h"

namespace platform {

class QueueLink {
 public:
  virtual ~QueueLink() = default;
  // Takes or refuses one byte; allocates nothing.
  virtual PortAnswer offer(std::uint8_t byte) = 0;
  // The end of the program: every sheet sent or kept as a file, what became of it on stderr.
  virtual void finish_sheets() = 0;
  // Asks now, printing nothing, whether the queue would take a job (for --ports).
  virtual PortTrouble check_now() = 0;
  // Why the last byte was refused; None while nothing has been refused.
  virtual PortTrouble last_trouble() const = 0;
  // The queue's own name on its server ("office"), the default destination's as the server
  // last named it, into `name` (room for `size` bytes). False while it is not known, or when
  // it does not fit. Allocates nothing.
  virtual bool queue_name(char* /*name*/, int /*size*/) const { return false; }
  // Where a queue of the local print server looks for that server, as the print library finds
  // it with nothing else to go by (its socket, or host:port), into `name`. False for a queue
  // on a server of its own address, or when it does not fit. Asked at the end only: the
  // library may read its configuration files.
  virtual bool local_server(char* /*name*/, int /*size*/) const { return false; }
  // The flag a signal sets to end the program, for the end to look at. The module carries its
  // own copy of the platform code, flags included: only the program's own one is ever set.
  virtual void follow_end_request(const volatile std::sig_atomic_t* signal_number) = 0;
};

// The module's one entry: a queue port for `target` ("cups:office"), named `port_name` ("LPT1").
using OpenQueuePort = QueueLink* (*)(const char* target, const char* port_name);
inline constexpr const char* QUEUE_MODULE_FILE = "libribbonet-queue.so";
inline constexpr const char* QUEUE_MODULE_ENTRY = "ribbonet_open_queue_port";
// The number of the interface between the ports and the module (QueueLink, the entry and what
// crosses them), which the module carries as a constant under QUEUE_MODULE_INTERFACE_NAME.
// Raised with every change to either side: a module built for another number is refused, and
// nothing of it is run.
inline constexpr std::uint32_t QUEUE_MODULE_INTERFACE = 2;
inline constexpr const char* QUEUE_MODULE_INTERFACE_NAME = "ribbonet_queue_interface";

// True for the targets that name a queue (ipp://, ipps://, cups:), whether well formed or not.
bool is_queue_target(const char* text);

// The queue port, from the module beside the program (else in the folder it is installed to),
// loaded when the port is first used. Without the module every byte is refused, and the reason
// is given on stderr at the end.
std::unique_ptr<QueueLink> open_queue_port(const char* target, const char* port_name);

// The port the module's entry opens; an entry that gives none makes a port that refuses every
// byte and says so at the end, never a port of another kind.
std::unique_ptr<QueueLink> queue_port_from(OpenQueuePort entry, const char* target,
                                           const char* port_name);

}  // namespace platform

// The entry as the module defines it, under the name QUEUE_MODULE_ENTRY gives, and the
// interface number it was built for, under QUEUE_MODULE_INTERFACE_NAME.
extern "C" platform::QueueLink* ribbonet_open_queue_port(const char* target, const char* port_name);
extern "C" const std::uint32_t ribbonet_queue_interface;
