// The printer ports on Linux: LPT1-LPT3 and COM1-COM2, each pointed at a device, a file, a
// network printer or a print queue; each port's line opened at its first byte, kept open,
// let go after an error.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/code_page.h"
#include "platform/linux/ports/port_open.h"
#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/port_write.h"
#include "platform/linux/ports/queue_link.h"
#include "platform/linux/ports/queue_offer_aside.h"
#include "platform/machine.h"

namespace platform {

// How long a busy printer is waited for before its byte is refused, as the PC's printer
// service did.
inline constexpr int DEFAULT_BUSY_WAIT_MS = 2000;

class PrinterPorts {
 public:
  // Reads the targets once: the environment, the ports files, else the default devices (for
  // LPT1 without one, the print server's default queue, decided at its first byte).
  PrinterPorts();
  // The same with a shorter or longer wait for a busy printer (tests wait briefly).
  explicit PrinterPorts(int busy_wait_ms);
  // The same with what is done while a port waits (the Linux machine reads the keys).
  PrinterPorts(int busy_wait_ms, PortWaiter waiter);
  ~PrinterPorts();
  PrinterPorts(const PrinterPorts&) = delete;
  PrinterPorts& operator=(const PrinterPorts&) = delete;

  // Offers one byte; never waits longer than about two seconds for a busy printer, nor for a
  // network printer's name and connection.
  PortAnswer offer(PortKind kind, int number, std::uint8_t byte);
  const PortTarget& target(PortKind kind, int number) const;
  // The code page the port's target names, built at start; 437 for a port the PC lacks.
  const CodePage& code_page(PortKind kind, int number) const;
  // Lets every open device, file or connection go; the next byte opens it afresh. Queue
  // ports are not touched: finish_queue_sheets ends them. A serial line's last bytes are
  // waited for without the waiter: this is the way out, and no key is read any more.
  void close_all();
  // The same without waiting for a serial line to send what it still holds: it is dropped.
  void close_all_now();
  // Sends the sheets the queue ports still hold or are printing, keeps as files what cannot be
  // sent, and says so on stderr; called on the way out, whichever way the program ends, once
  // the terminal is restored.
  void finish_queue_sheets();
  // Why the port's last byte was refused; None when it was taken or none was offered.
  PortTrouble last_trouble(PortKind kind, int number) const;
  // The same in words the user can act on, for the PRINTER NOT READY screen (refusal_words);
  // false when the last byte was not refused. Allocates nothing.
  bool refusal_reason(PortKind kind, int number, char* text, int size) const;

 private:
  void say_troubles();
  PortTrouble slot_trouble(int slot) const;
  PortAnswer offer_to_default_queue(std::uint8_t byte);

  PortTarget targets_[PORT_COUNT];  // where each port's bytes go, LPT1..LPT3 then COM1, COM2
  CodePage pages_[PORT_COUNT];      // each port's code page
  PortLine lines_[PORT_COUNT];      // each port's open device, file or connection
  std::unique_ptr<QueueLink> queues_[PORT_COUNT];  // the ports whose target is a print queue
  // LPT1 left to a device that is not there: the print server's default queue, taken at the
  // first byte the server takes, or refuses as a queue does; while the server does not
  // answer, LPT1 waits for it; when it has no default queue, the device is used.
  std::unique_ptr<QueueLink> default_queue_;
  // Why the default queue has not taken LPT1: its server's answer when it was let go, or why
  // the server could not be asked; None while it was not asked, or once it took LPT1.
  PortTrouble default_queue_trouble_ = PortTrouble::None;
  // Its offers are made aside, so that the server's answer is waited for beside the keys.
  QueueOfferAside default_offers_;
  // The default queue LPT1 did not take: finished at the end, never in the key loop.
  std::unique_ptr<QueueLink> left_default_queue_;
  int busy_wait_ms_;                     // the longest wait for a busy printer
  PortWaiter waiter_;                    // every wait of an offer goes through it
  bool troubles_said_[PORT_COUNT] = {};  // each port's reason is said once at the end
  char print_server_[256] = {};          // the print server the environment names, if any
};

}  // namespace platform
