// The printer ports on Linux: LPT1-LPT3 and COM1-COM2, each pointed at a device, a file, a
// network printer or a print queue; each port's line opened at its first byte, kept open,
// let go after an error.
#include "platform/linux/ports/printer_ports.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/end_request.h"
#include "platform/linux/ports/default_queue.h"
#include "platform/linux/ports/port_code_page.h"
#include "platform/linux/ports/port_status.h"
#include "platform/linux/ports/port_write.h"
#include "platform/linux/ports/queue_link.h"
#include "platform/linux/ports/refusal_words.h"
#include "platform/linux/system/ignore_signal.h"
#include "platform/linux/system/program_name.h"
#include "platform/scan_codes.h"

namespace platform {

namespace {

// What target() answers for a port that does not exist.
const PortTarget NO_TARGET{};

// A FIFO whose reader has gone answers a write with SIGPIPE, which would end the program in
// the middle of a screen; the write's EPIPE says the same and is simply a refusal.
void survive_lost_readers() {
  ignore_signal(SIGPIPE);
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

// A printer that says it is not ready, or stays busy, keeps its line: the next offer asks it
// again. An error lets the line go, so a printer plugged in or a reader started later is
// found at the next offer.
PortAnswer refuse(PortLine& line, PortTrouble why) {
  line.trouble = why;
  return PortAnswer::Refused;
}

// Held bytes that fill their room, and a young connection at a line end, are looked at again
// this often.
constexpr int ROOM_SLICE_MS = 10;
// How long the first line ended on a young connection watches it for a hang-up.
constexpr int LINE_END_WATCH_MS = 50;

// A network printer holds only UNSENT_BYTES_HELD bytes it has not taken: past that it is busy.
WriteResult write_to_line(PortLine& line, std::uint8_t byte, int busy_wait_ms,
                          const PortWaiter& waiter) {
  const long long start = monotonic_ms();
  if (line.kind == LineKind::Socket && !socket_has_room(line.fd, busy_wait_ms, waiter))
    return WriteResult::Busy;
  const int left = static_cast<int>(std::max<long long>(0, start + busy_wait_ms - monotonic_ms()));
  return write_byte(line.fd, byte, left, busy_wait_for(line.kind), waiter);
}

// What a write's result makes of the offer.
PortAnswer answer_write(PortLine& line, WriteResult result, int busy_wait_ms,
                        const PortWaiter& waiter) {
  switch (result) {
    case WriteResult::Written:
      ++line.bytes_written;
      line.trouble = PortTrouble::None;
      return PortAnswer::Accepted;
    case WriteResult::Busy:
      line.status_good_ms = -1;
      return refuse(line, PortTrouble::Busy);
    case WriteResult::Failed: {
      const bool socket = line.kind == LineKind::Socket;
      if (socket) line.unconfirmed.lost();
      close_line(line, busy_wait_ms, waiter);
      return refuse(line, socket ? PortTrouble::PrinterClosed : PortTrouble::PrinterError);
    }
  }
  return PortAnswer::Refused;
}

// A printer that takes the connection and hangs up at once does so before a person could
// type on: the first line ended on a connection watches it a moment for that, so that the
// line is not taken for printed and left unsaid until the next.
bool hangs_up_at_line_end(PortLine& line, std::uint8_t byte, const PortWaiter& waiter) {
  if (line.line_ended || (byte != ascii::LINE_FEED && byte != ascii::FORM_FEED)) return false;
  line.line_ended = true;
  const long long now = monotonic_ms();
  if (now - line.connected_ms >= HANG_UP_GRACE_MS) return false;
  for (const long long until = now + LINE_END_WATCH_MS;;) {
    if (socket_state(line.fd) != SocketState::Open) return true;
    const long long left = until - monotonic_ms();
    if (left <= 0 || end_requested() != 0) return false;
    waiter.wait_for_line(-1, static_cast<int>(std::min<long long>(left, ROOM_SLICE_MS)));
  }
}

int time_left(long long deadline_ms) {
  return static_cast<int>(std::max<long long>(0, deadline_ms - monotonic_ms()));
}

// A network printer is first sent again what a lost connection may not have printed, then
// the byte; every byte stays held until it counts as printed, and when the held bytes fill
// their room the byte waits for older ones to count.
PortAnswer offer_to_socket(PortLine& line, std::uint8_t byte, int busy_wait_ms,
                           const PortWaiter& waiter) {
  const long long deadline = monotonic_ms() + busy_wait_ms;
  line.unconfirmed.look(monotonic_ms(), socket_unsent(line.fd));
  std::uint8_t again;
  while (line.unconfirmed.resend_due(again)) {
    const PortAnswer answer = answer_write(
        line, write_to_line(line, again, time_left(deadline), waiter), busy_wait_ms, waiter);
    if (answer != PortAnswer::Accepted) return answer;
    line.unconfirmed.resent();
  }
  while (!line.unconfirmed.make_room()) {
    if (time_left(deadline) == 0 || end_requested() != 0) return refuse(line, PortTrouble::Busy);
    waiter.wait_for_line(-1, std::min(time_left(deadline), ROOM_SLICE_MS));
    line.unconfirmed.look(monotonic_ms(), socket_unsent(line.fd));
  }
  const PortAnswer answer = answer_write(
      line, write_to_line(line, byte, time_left(deadline), waiter), busy_wait_ms, waiter);
  if (answer != PortAnswer::Accepted) return answer;
  if (hangs_up_at_line_end(line, byte, waiter)) {
    // The line end went to a printer that hung up: it is offered again, after the line.
    line.unconfirmed.lost();
    close_line(line, busy_wait_ms, waiter);
    return refuse(line, PortTrouble::PrinterClosed);
  }
  line.unconfirmed.sent(byte);
  return answer;
}

PortAnswer offer_to_line(PortLine& line, const PortTarget& target, std::uint8_t byte,
                         int busy_wait_ms, const PortWaiter& waiter) {
  if (printer_hung_up(line, busy_wait_ms, waiter)) return refuse(line, PortTrouble::PrinterClosed);
  if (line.fd < 0 && !open_line(line, target, busy_wait_ms, waiter)) return PortAnswer::Refused;
  switch (line_status(line, target)) {
    case LineStatus::Ready:
      break;
    case LineStatus::NotReady:
      return refuse(line, PortTrouble::OffLine);
    case LineStatus::Failed:
      close_line(line, busy_wait_ms, waiter);
      return refuse(line, PortTrouble::NoSuchDevice);
  }
  if (line.kind == LineKind::Socket) return offer_to_socket(line, byte, busy_wait_ms, waiter);
  return answer_write(line, write_to_line(line, byte, busy_wait_ms, waiter), busy_wait_ms, waiter);
}

}  // namespace

PrinterPorts::PrinterPorts() : PrinterPorts(DEFAULT_BUSY_WAIT_MS) {}

PrinterPorts::PrinterPorts(int busy_wait_ms) : PrinterPorts(busy_wait_ms, PortWaiter{}) {}

PrinterPorts::PrinterPorts(int busy_wait_ms, PortWaiter waiter)
    : busy_wait_ms_(busy_wait_ms), waiter_(waiter) {
  for (int slot = 0; slot < PORT_COUNT; ++slot) {
    targets_[slot] = resolve_target(slot);
    // Checked before the program starts (check_port_code_pages): a page the converter cannot
    // build now is shown and printed as the PC's own.
    char reason[256];
    if (!port_code_page(targets_[slot].code_page, pages_[slot], reason, sizeof reason))
      pages_[slot] = code_page_437();
    if (named_target(targets_[slot]) && is_queue_target(targets_[slot].path))
      queues_[slot] = open_queue_port(targets_[slot].path, port_name(slot));
    else if (may_take_default_queue(slot, targets_[slot]))
      default_queue_ = open_queue_port(DEFAULT_QUEUE_TARGET, port_name(slot));
  }
  if (default_queue_) default_offers_.start();
  if (const char* server = std::getenv("CUPS_SERVER"))
    if (std::strlen(server) < sizeof print_server_) std::strcpy(print_server_, server);
  survive_lost_readers();
}

PrinterPorts::~PrinterPorts() {
  close_all();
  finish_queue_sheets();
}

PortAnswer PrinterPorts::offer(PortKind kind, int number, std::uint8_t byte) {
  int slot = port_slot(kind, number);
  if (slot < 0) return PortAnswer::Refused;
  if (slot == 0 && default_queue_) return offer_to_default_queue(byte);
  if (queues_[slot]) return queues_[slot]->offer(byte);
  return offer_to_line(lines_[slot], targets_[slot], byte, busy_wait_ms_, waiter_);
}

// The first answer decides: a queue the server has takes the byte (or refuses it as a queue
// does) and stays LPT1's; a server that says it has none sends the byte to the device after
// all, and every other. A server that does not answer within the busy wait, or is not there,
// decides nothing: the byte is refused with that reason and the next offer asks again. The
// module is loaded and the server asked then, on a thread beside the key loop, which reads
// the keys meanwhile and writes nothing on the terminal.
PortAnswer PrinterPorts::offer_to_default_queue(std::uint8_t byte) {
  PortAnswer answer = PortAnswer::Refused;
  if (!default_offers_.offer(*default_queue_, byte, busy_wait_ms_, waiter_, answer)) {
    default_queue_trouble_ = PortTrouble::ServerSilent;
    return refuse(lines_[0], PortTrouble::ServerSilent);
  }
  const PortTrouble said = default_queue_->last_trouble();
  if (answer == PortAnswer::Accepted || queue_exists(said)) {
    lines_[0].trouble = PortTrouble::None;
    default_queue_trouble_ = PortTrouble::None;
    take_default_queue(targets_[0]);
    queues_[0] = std::move(default_queue_);
    return answer;
  }
  const PortTrouble away = server_away(said);
  if (away != PortTrouble::None) {
    default_queue_trouble_ = away;
    return refuse(lines_[0], away);
  }
  default_queue_trouble_ = said;
  left_default_queue_ = std::move(default_queue_);
  return offer_to_line(lines_[0], targets_[0], byte, busy_wait_ms_, waiter_);
}

const PortTarget& PrinterPorts::target(PortKind kind, int number) const {
  int slot = port_slot(kind, number);
  return slot < 0 ? NO_TARGET : targets_[slot];
}

const CodePage& PrinterPorts::code_page(PortKind kind, int number) const {
  int slot = port_slot(kind, number);
  return slot < 0 ? code_page_437() : pages_[slot];
}

void PrinterPorts::close_all() {
  for (PortLine& line : lines_) close_line(line, busy_wait_ms_, PortWaiter{});
}

void PrinterPorts::close_all_now() {
  for (PortLine& line : lines_) close_line(line, 0, PortWaiter{});
}

void PrinterPorts::finish_queue_sheets() {
  default_offers_.finish();
  for (std::unique_ptr<QueueLink>& queue : queues_)
    if (queue) queue->finish_sheets();
  // Never taken: they hold nothing to send.
  if (default_queue_) default_queue_->finish_sheets();
  if (left_default_queue_) left_default_queue_->finish_sheets();
  say_troubles();
}

PortTrouble PrinterPorts::last_trouble(PortKind kind, int number) const {
  const int slot = port_slot(kind, number);
  return slot < 0 ? PortTrouble::UnusableTarget : slot_trouble(slot);
}

bool PrinterPorts::refusal_reason(PortKind kind, int number, char* text, int size) const {
  const int slot = port_slot(kind, number);
  const PortTrouble trouble = slot < 0 ? PortTrouble::UnusableTarget : slot_trouble(slot);
  if (slot < 0 || trouble == PortTrouble::None || size < 1) return false;
  char queue[PORT_HOST_SIZE] = "";
  if (queues_[slot] && !queues_[slot]->queue_name(queue, sizeof queue)) queue[0] = '\0';
  const RefusalFacts facts{&targets_[slot], queue,
                           slot == 0 ? default_queue_trouble_ : PortTrouble::None};
  refusal_words(trouble, facts, text, size);
  return true;
}

PortTrouble PrinterPorts::slot_trouble(int slot) const {
  return queues_[slot] ? queues_[slot]->last_trouble() : lines_[slot].trouble;
}

// A port whose last byte was refused says why on stderr, once, as the program ends.
void PrinterPorts::say_troubles() {
  for (int slot = 0; slot < PORT_COUNT; ++slot) {
    const PortTrouble trouble = slot_trouble(slot);
    if (trouble == PortTrouble::None || troubles_said_[slot]) continue;
    troubles_said_[slot] = true;
    // Where the server was looked for: where the environment named it, else where the print
    // library looks by itself.
    char server[sizeof print_server_] = "";
    if (trouble == PortTrouble::NoServer) {
      const QueueLink* queue = queues_[slot]                 ? queues_[slot].get()
                               : slot == 0 && default_queue_ ? default_queue_.get()
                                                             : nullptr;
      if (print_server_[0] != '\0')
        std::strcpy(server, print_server_);
      else if (queue == nullptr || !queue->local_server(server, sizeof server))
        server[0] = '\0';
    }
    const bool where = server[0] != '\0';
    std::fprintf(stderr, "%s: %s: the last byte was refused: %s%s%s\n", program_name(),
                 port_name(slot), trouble_text(trouble), where ? " at " : "", server);
  }
}

}  // namespace platform
