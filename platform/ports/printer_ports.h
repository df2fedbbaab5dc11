// The printer ports on Linux: LPT1-LPT3 and COM1-COM2, each pointed at a device or a file.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/machine.h"
#include "platform/ports/port_line.h"
#include "platform/ports/port_target.h"
#include "platform/ports/queue_link.h"

namespace platform {

// How long a busy printer is waited for before its byte is refused, as the PC's printer
// service did.
inline constexpr int DEFAULT_BUSY_WAIT_MS = 2000;

class PrinterPorts {
 public:
  // Reads the targets from the environment (or the default devices) once.
  PrinterPorts();
  // The same with a shorter or longer wait for a busy printer (tests wait briefly).
  explicit PrinterPorts(int busy_wait_ms);
  ~PrinterPorts();
  PrinterPorts(const PrinterPorts&) = delete;
  PrinterPorts& operator=(const PrinterPorts&) = delete;

  // Offers one byte; never waits longer than about two seconds for a busy printer.
  PortAnswer offer(PortKind kind, int number, std::uint8_t byte);
  const PortTarget& target(PortKind kind, int number) const;
  // Lets every open device or file go; the next byte opens it afresh. Queue ports are
  // finished first (finish_queue_sheets): the program is ending.
  void close_all();
  // Sends the sheets the queue ports still hold or are printing, and keeps as files what cannot
  // be sent; called on the way out, whichever way the program ends.
  void finish_queue_sheets();

 private:
  PortTarget targets_[PORT_SLOTS];  // where each port's bytes go, LPT1..LPT3 then COM1, COM2
  PortLine lines_[PORT_SLOTS];      // each port's open device or file
  std::unique_ptr<QueueLink> queues_[PORT_SLOTS];  // the ports whose target is a print queue
  int busy_wait_ms_;                               // the longest wait for a busy printer
};

}  // namespace platform
