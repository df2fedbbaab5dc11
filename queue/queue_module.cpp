// The queue module's entry, looked up by the ports when a port names a print queue, and the
// number of the interface it was built for, read by the ports before the module is loaded.
#include <cstdint>
#include <type_traits>

#include "platform/linux/ports/queue_link.h"
#include "queue/queue_port.h"

static_assert(std::is_same_v<decltype(&ribbonet_open_queue_port), platform::OpenQueuePort>,
              "the entry is what the ports look it up as");

extern "C" __attribute__((visibility("default"))) const std::uint32_t ribbonet_queue_interface =
    platform::QUEUE_MODULE_INTERFACE;

extern "C" __attribute__((visibility("default"))) platform::QueueLink* ribbonet_open_queue_port(
    const char* target, const char* port_name) {
  return new queue::QueuePort(target, port_name);
}
