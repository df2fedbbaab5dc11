// The queue module's entry, looked up by the ports when a port names a print queue.
#include "platform/ports/queue_link.h"
#include "platform/ports/queue_port.h"

extern "C" __attribute__((visibility("default"))) platform::QueueLink* ribbonet_open_queue_port(
    const char* target, const char* port_name) {
  return new platform::QueuePort(target, port_name);
}
