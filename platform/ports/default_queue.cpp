// LPT1 with nothing named and no printer device behind it prints to the print server's
// default queue.
#include "platform/ports/default_queue.h"

#include <sys/stat.h>

namespace platform {

// Answers whether the server has the queue, not whether it would print: a stopped, rejecting or
// busy queue still counts, as does one that asks for a password.
bool queue_exists(PortTrouble trouble) {
  switch (trouble) {
    case PortTrouble::None:
    case PortTrouble::PasswordAsked:
    case PortTrouble::QueueStopped:
    case PortTrouble::QueueRejects:
    case PortTrouble::Busy:
      return true;
    // Anything that leaves the queue unproven counts as absent, including ModuleMissing, which
    // open_queue_port's port reports when there is no module.
    case PortTrouble::UnusableTarget:
    case PortTrouble::NoSuchDevice:
    case PortTrouble::PermissionDenied:
    case PortTrouble::OutOfPaper:
    case PortTrouble::OffLine:
    case PortTrouble::PrinterError:
    case PortTrouble::NameNotFound:
    case PortTrouble::HostUnreachable:
    case PortTrouble::NoAnswer:
    case PortTrouble::PrinterClosed:
    case PortTrouble::NoSuchQueue:
    case PortTrouble::NoReader:
    case PortTrouble::TlsFailed:
    case PortTrouble::ModuleMissing:
    case PortTrouble::ModuleDamaged:
      return false;
  }
  return false;
}

std::unique_ptr<QueueLink> default_queue_port(int slot, PortTarget& target) {
  struct stat info;
  // Tested before open_queue_port, so the module is not loaded for a port that cannot use it.
  if (slot != 0 || target.source != TargetSource::Default || stat(target.path, &info) == 0)
    return nullptr;
  std::unique_ptr<QueueLink> queue = open_queue_port(DEFAULT_QUEUE_TARGET, port_name(slot));
  // `target` is still untouched here, so a refusal leaves LPT1 on its missing device.
  if (!queue_exists(queue->check_now())) return nullptr;
  // Saved across parse_target, so the port's own status setting outlives the change of target.
  const bool trusted = target.status_trusted;
  parse_target(DEFAULT_QUEUE_TARGET, target);
  target.source = TargetSource::DefaultQueue;
  target.status_trusted = trusted;
  return queue;
}

}  // namespace platform
