// The printer ports on Linux: LPT1-LPT3 and COM1-COM2, each pointed at a device or a file.
#include "platform/ports/printer_ports.h"

#include <csignal>

#include "platform/ports/queue_loader.h"

namespace platform {

namespace {

// What target() answers for a port that does not exist.
const PortTarget NO_TARGET{};

// A FIFO whose reader has gone answers a write with SIGPIPE, which would end the program in
// the middle of a screen; the write's EPIPE says the same and is simply a refusal.
void survive_lost_readers() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace

PrinterPorts::PrinterPorts() : PrinterPorts(DEFAULT_BUSY_WAIT_MS) {}

PrinterPorts::PrinterPorts(int busy_wait_ms) : busy_wait_ms_(busy_wait_ms) {
  for (int slot = 0; slot < PORT_SLOTS; ++slot) {
    targets_[slot] = resolve_target(slot);
    if (targets_[slot].from_environment && is_queue_target(targets_[slot].path))
      queues_[slot] = open_queue_port(targets_[slot].path, port_name(slot));
  }
  survive_lost_readers();
}

PrinterPorts::~PrinterPorts() {
  close_all();
}

PortAnswer PrinterPorts::offer(PortKind kind, int number, std::uint8_t byte) {
  int slot = port_slot(kind, number);
  if (slot < 0) return PortAnswer::Refused;
  if (queues_[slot]) return queues_[slot]->offer(byte);
  return offer_to_line(lines_[slot], targets_[slot], byte, busy_wait_ms_);
}

const PortTarget& PrinterPorts::target(PortKind kind, int number) const {
  int slot = port_slot(kind, number);
  return slot < 0 ? NO_TARGET : targets_[slot];
}

void PrinterPorts::close_all() {
  finish_queue_sheets();
  for (PortLine& line : lines_) close_line(line, busy_wait_ms_);
}

}  // namespace platform

namespace platform {

void PrinterPorts::finish_queue_sheets() {
  for (std::unique_ptr<QueueLink>& queue : queues_)
    if (queue) queue->finish_sheets();
}

}  // namespace platform
