// The printer ports on Linux: LPT1-LPT3 and COM1-COM2, each pointed at a device, a file, a
// network printer or a print queue; each port's line opened at its first byte, kept open,
// let go after an error.
#include "platform/ports/printer_ports.h"

#include <unistd.h>

#include <csignal>

#include "platform/ports/port_status.h"
#include "platform/ports/port_write.h"
#include "platform/ports/queue_link.h"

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

void close_line(PortLine& line, int busy_wait_ms) {
  if (line.fd < 0) return;
  if (line.kind == LineKind::Serial) release_serial_line(line.fd, line.saved, busy_wait_ms);
  close(line.fd);
  line.fd = -1;
  line.status_good_ms = -1;
}

int open_descriptor(PortLine& line, const PortTarget& target, int busy_wait_ms) {
  switch (target.kind) {
    case TargetKind::Unusable:
      return -1;
    case TargetKind::Path:
      return open_target(target);
    case TargetKind::Socket:
      return connect_socket(target, busy_wait_ms, line.lookup);
  }
  return -1;
}

bool open_line(PortLine& line, const PortTarget& target, int busy_wait_ms) {
  int fd = open_descriptor(line, target, busy_wait_ms);
  if (fd < 0) return false;
  line.fd = fd;
  line.kind = line_kind(fd);
  line.status_good_ms = -1;
  switch (line.kind) {
    case LineKind::Parallel:
      abort_on_lp_error(fd);
      return true;
    case LineKind::Serial:
      if (prepare_serial_line(fd, line.saved)) return true;
      close(fd);
      line.fd = -1;
      return false;
    case LineKind::Fifo:
    case LineKind::File:
    case LineKind::Device:
    case LineKind::Socket:
      return true;
  }
  return true;
}

LineStatus parallel_line_status(PortLine& line) {
  long long now = monotonic_ms();
  if (line.status_good_ms >= 0 && now - line.status_good_ms < STATUS_FRESH_MS) {
    return LineStatus::Ready;
  }
  int status = 0;
  if (!read_lp_status(line.fd, &status)) return LineStatus::Failed;
  if (!parallel_status_ready(status)) {
    line.status_good_ms = -1;
    return LineStatus::NotReady;
  }
  line.status_good_ms = now;
  return LineStatus::Ready;
}

LineStatus line_status(PortLine& line, const PortTarget& target) {
  if (!target.status_trusted) return LineStatus::Ready;
  switch (line.kind) {
    case LineKind::Parallel:
      return parallel_line_status(line);
    case LineKind::Serial:
      return serial_line_status(line.fd);
    case LineKind::Fifo:
    case LineKind::File:
    case LineKind::Device:
    case LineKind::Socket:
      return LineStatus::Ready;
  }
  return LineStatus::Ready;
}

BusyWait busy_wait_for(LineKind kind) {
  switch (kind) {
    case LineKind::Parallel:
      return BusyWait::Sleep;
    case LineKind::Serial:
    case LineKind::Fifo:
    case LineKind::File:
    case LineKind::Device:
    case LineKind::Socket:
      return BusyWait::Poll;
  }
  return BusyWait::Poll;
}

// A network printer closes a connection it has been idle on, to serve others; a connection
// found closed before the byte is let go and made afresh at once, which the printer either
// takes or refuses.
void let_go_of_closed_connection(PortLine& line, int busy_wait_ms) {
  if (line.fd >= 0 && line.kind == LineKind::Socket && socket_closed(line.fd)) {
    close_line(line, busy_wait_ms);
  }
}

// A printer that says it is not ready, or stays busy, keeps its line: the next offer asks it
// again. An error lets the line go, so a printer plugged in or a reader started later is
// found at the next offer.
PortAnswer offer_to_line(PortLine& line, const PortTarget& target, std::uint8_t byte,
                         int busy_wait_ms) {
  let_go_of_closed_connection(line, busy_wait_ms);
  if (line.fd < 0 && !open_line(line, target, busy_wait_ms)) return PortAnswer::Refused;
  switch (line_status(line, target)) {
    case LineStatus::Ready:
      break;
    case LineStatus::NotReady:
      return PortAnswer::Refused;
    case LineStatus::Failed:
      close_line(line, busy_wait_ms);
      return PortAnswer::Refused;
  }
  switch (write_byte(line.fd, byte, busy_wait_ms, busy_wait_for(line.kind))) {
    case WriteResult::Written:
      return PortAnswer::Accepted;
    case WriteResult::Busy:
      line.status_good_ms = -1;
      return PortAnswer::Refused;
    case WriteResult::Failed:
      close_line(line, busy_wait_ms);
      return PortAnswer::Refused;
  }
  return PortAnswer::Refused;
}

}  // namespace

PrinterPorts::PrinterPorts() : PrinterPorts(DEFAULT_BUSY_WAIT_MS) {}

PrinterPorts::PrinterPorts(int busy_wait_ms) : busy_wait_ms_(busy_wait_ms) {
  for (int slot = 0; slot < PORT_COUNT; ++slot) {
    targets_[slot] = resolve_target(slot);
    if (targets_[slot].from_environment && is_queue_target(targets_[slot].path))
      queues_[slot] = open_queue_port(targets_[slot].path, port_name(slot));
  }
  survive_lost_readers();
}

PrinterPorts::~PrinterPorts() {
  close_all();
  finish_queue_sheets();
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
  for (PortLine& line : lines_) close_line(line, busy_wait_ms_);
}

void PrinterPorts::close_all_now() {
  for (PortLine& line : lines_) close_line(line, 0);
}

void PrinterPorts::finish_queue_sheets() {
  for (std::unique_ptr<QueueLink>& queue : queues_)
    if (queue) queue->finish_sheets();
}

}  // namespace platform
