// A queue module built for the interface after this program's: the ports must refuse it from its
// file alone. Every piece of it that could run (its loading, its entry) ends the process.
#include <cstdint>
#include <cstdlib>

#include "platform/linux/ports/queue_link.h"

extern "C" __attribute__((visibility("default"))) const std::uint32_t ribbonet_queue_interface =
    platform::QUEUE_MODULE_INTERFACE + 1;

extern "C" __attribute__((visibility("default"))) platform::QueueLink* ribbonet_open_queue_port(
    const char*, const char*) {
  std::abort();
}

namespace {
__attribute__((constructor)) void loaded() {
  std::abort();
}
}  // namespace
