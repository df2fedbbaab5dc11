// One port's bytes sent from the command line.
#include "platform/linux/ports/send_to_port.h"

#include <strings.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/linux/ports/port_trouble.h"
#include "platform/linux/ports/printer_ports.h"
#include "platform/linux/system/program_name.h"

namespace platform {

namespace {
// A refused byte is offered again this often.
constexpr int RETRY_MS = 100;
}  // namespace

int port_slot_named(const char* name) {
  if (strcasecmp(name, "PRN") == 0) return 0;
  for (int slot = 0; slot < PORT_COUNT; ++slot)
    if (strcasecmp(name, port_name(slot)) == 0) return slot;
  return -1;
}

int send_to_port(int slot, std::string_view bytes, int wait_ms, std::FILE* err) {
  PrinterPorts ports;
  const PortKind kind = slot < PARALLEL_PORTS ? PortKind::Parallel : PortKind::Serial;
  const int number = slot < PARALLEL_PORTS ? slot : slot - PARALLEL_PORTS;
  std::size_t refused_at = bytes.size();  // where a byte was refused for good; size: none was
  PortTrouble trouble = PortTrouble::None;
  for (std::size_t at = 0; at < bytes.size() && refused_at == bytes.size(); ++at) {
    const long long start = monotonic_ms();
    while (ports.offer(kind, number, static_cast<std::uint8_t>(bytes[at])) == PortAnswer::Refused) {
      if (monotonic_ms() - start < wait_ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(RETRY_MS));
        continue;
      }
      refused_at = at;
      trouble = ports.last_trouble(kind, number);
      break;
    }
  }
  ports.close_all();
  ports.finish_queue_sheets();
  if (refused_at == bytes.size()) return 0;
  // The ports say at the end why the port's last byte was refused; the reason is added here
  // only when they had nothing to say, so that it is said once.
  const bool said = ports.last_trouble(kind, number) != PortTrouble::None;
  std::fprintf(err, "%s: %s (%s): not ready%s%s; %zu of %zu bytes sent\n", program_name(),
               port_name(slot), ports.target(kind, number).path, said ? "" : ": ",
               said ? "" : trouble_text(trouble), refused_at, bytes.size());
  return 1;
}

}  // namespace platform
