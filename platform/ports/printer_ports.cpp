// Placeholder until the ports are built: every byte is refused.
#include "platform/ports/printer_ports.h"

namespace platform {

namespace {
PortTarget nowhere{};
}

PrinterPorts::PrinterPorts() = default;
PrinterPorts::~PrinterPorts() = default;
PortAnswer PrinterPorts::offer(PortKind, int, std::uint8_t) { return PortAnswer::Refused; }
const PortTarget& PrinterPorts::target(PortKind, int) const { return nowhere; }
void PrinterPorts::close_all() {}

}  // namespace platform
