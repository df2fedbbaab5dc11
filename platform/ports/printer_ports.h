// The printer ports on Linux: LPT1-LPT3 and COM1-COM2, each pointed at a device or a file.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

// Where one port's bytes go, read once at start.
struct PortTarget {
  char path[4096];     // the device or file
  bool from_environment;  // named by RIBBONET_LPTn / RIBBONET_COMn (created when missing)
  bool status_trusted;    // the printer's status lines are believed (a setting turns it off)
};

class PrinterPorts {
 public:
  // Reads the targets from the environment (or the default devices) once.
  PrinterPorts();
  ~PrinterPorts();
  PrinterPorts(const PrinterPorts&) = delete;
  PrinterPorts& operator=(const PrinterPorts&) = delete;

  // Offers one byte; never waits longer than about two seconds for a busy printer.
  PortAnswer offer(PortKind kind, int number, std::uint8_t byte);
  const PortTarget& target(PortKind kind, int number) const;
  void close_all();
};

}  // namespace platform
