// What the ports ask of a print queue port. The queue ports live in a module of their own
// (libribbonet-queue.so, with the print server's client library and the page drawing), loaded
// only when a port names a queue, so the program starts without those libraries otherwise.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

class QueueLink {
 public:
  virtual ~QueueLink() = default;
  // Takes or refuses one byte; allocates nothing.
  virtual PortAnswer offer(std::uint8_t byte) = 0;
  // The end of the program: every sheet sent or kept as a file, what became of it on stderr.
  virtual void finish_sheets() = 0;
};

// The module's one entry: a queue port for `target` ("cups:office"), named `port_name` ("LPT1").
using OpenQueuePort = QueueLink* (*)(const char* target, const char* port_name);
inline constexpr const char* QUEUE_MODULE_FILE = "libribbonet-queue.so";
inline constexpr const char* QUEUE_MODULE_ENTRY = "ribbonet_open_queue_port";

}  // namespace platform

// The entry as the module defines it, under the name QUEUE_MODULE_ENTRY gives.
extern "C" platform::QueueLink* ribbonet_open_queue_port(const char* target, const char* port_name);
