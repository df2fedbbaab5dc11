// LPT1 with nothing named and no printer device behind it prints to the print server's
// default queue.
#include "platform/linux/ports/default_queue.h"

#include <sys/stat.h>

namespace platform {

// A queue that is stopped, rejecting, busy or asking for a password still counts as there. The
// cases have no default, so a new PortTrouble value must be placed here by hand; until then it
// gets the false at the end.
bool queue_exists(PortTrouble trouble) {
  switch (trouble) {
    case PortTrouble::None:
    case PortTrouble::PasswordAsked:
    case PortTrouble::QueueStopped:
    case PortTrouble::QueueRejects:
    case PortTrouble::Busy:
      return true;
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
    case PortTrouble::ModuleUntrusted:
    case PortTrouble::ModuleMismatch:
    case PortTrouble::ServerSilent:
    case PortTrouble::NoServer:
      return false;
  }
  return false;
}

// NoAnswer becomes ServerSilent, and ServerSilent stays itself, so a second call changes nothing.
PortTrouble server_away(PortTrouble trouble) {
  switch (trouble) {
    case PortTrouble::NoAnswer:
      return PortTrouble::ServerSilent;
    case PortTrouble::HostUnreachable:
      return PortTrouble::NoServer;
    case PortTrouble::NameNotFound:
    case PortTrouble::TlsFailed:
    case PortTrouble::ServerSilent:
    case PortTrouble::NoServer:
      return trouble;
    // Busy and None land here too, so a None answer alone does not show that the queue is absent.
    default:
      return PortTrouble::None;
  }
}

// Any stat failure counts as no device, a dangling link included; a device that exists but is
// off-line keeps LPT1.
bool may_take_default_queue(int slot, const PortTarget& target) {
  struct stat info;
  return slot == 0 && target.source == TargetSource::Default && stat(target.path, &info) != 0;
}

void take_default_queue(PortTarget& target) {
  // Read before parse_target writes into the target, then put back.
  const bool trusted = target.status_trusted;
  parse_target(DEFAULT_QUEUE_TARGET, target);
  // With the source no longer Default, may_take_default_queue refuses this target from now on.
  target.source = TargetSource::DefaultQueue;
  target.status_trusted = trusted;
}

bool ask_default_queue(int slot, PortTarget& target, PortTrouble& said, std::string* queue_name) {
  if (!may_take_default_queue(slot, target)) return false;
  std::unique_ptr<QueueLink> queue = open_queue_port(DEFAULT_QUEUE_TARGET, port_name(slot));
  // Set even when false is returned below, but left alone when the first test fails.
  said = queue->check_now();
  if (!queue_exists(said)) return false;
  char name[PORT_HOST_SIZE];
  if (queue_name != nullptr && queue->queue_name(name, sizeof name)) *queue_name = name;
  take_default_queue(target);
  return true;
}

}  // namespace platform
