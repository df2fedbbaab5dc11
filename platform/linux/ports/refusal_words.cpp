// The words the PRINTER NOT READY screen gives for a refusal.
#include "platform/linux/ports/refusal_words.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/linux/ports/default_queue.h"
#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/queue_link.h"

namespace platform {

namespace {

// What a port refused for, with %s for the thing it concerns.
struct Words {
  const char* format;
  const char* subject;
};

bool is_fifo(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISFIFO(info.st_mode);
}

// The local print server's queues are named "cups:NAME"; "cups:" alone is its default queue.
bool is_local_queue(const char* path) {
  return std::strncmp(path, "cups:", 5) == 0;
}

Words device_words(PortTrouble trouble, const char* path) {
  switch (trouble) {
    case PortTrouble::NoSuchDevice:
      // A FIFO that nothing reads refuses its opening as a missing device does.
      if (is_fifo(path)) return {"nothing reads from %s", path};
      return {is_device_path(path) ? "no printer device at %s" : "there is no folder for %s", path};
    case PortTrouble::PermissionDenied:
      return {"you may not write to %s", path};
    case PortTrouble::OutOfPaper:
      return {"the printer is out of paper", ""};
    case PortTrouble::OffLine:
      return {"the printer is off line", ""};
    case PortTrouble::PrinterError:
      return {"the printer reports an error", ""};
    case PortTrouble::Busy:
      return {"the printer stays busy", ""};
    case PortTrouble::NoReader:
      return {"nothing reads from %s", path};
    default:
      return {nullptr, nullptr};
  }
}

Words network_printer_words(PortTrouble trouble, const PortTarget& target) {
  switch (trouble) {
    case PortTrouble::NameNotFound:
      return {"no printer is known by the name %s", target.host};
    case PortTrouble::HostUnreachable:
      return {"the printer at %s cannot be reached", target.path};
    case PortTrouble::NoAnswer:
      return {"the printer at %s does not answer", target.path};
    case PortTrouble::PrinterClosed:
      return {"the printer at %s hung up", target.path};
    case PortTrouble::Busy:
      return {"the printer at %s stays busy", target.path};
    default:
      return {nullptr, nullptr};
  }
}

// `queue` is the queue's name, or the target as written for a queue on another server.
Words queue_words(PortTrouble trouble, const char* path, const char* queue) {
  const bool local = is_local_queue(path);
  switch (trouble) {
    case PortTrouble::HostUnreachable:
      return local ? Words{"no print server is running", ""}
                   : Words{"the print server of %s cannot be reached", path};
    case PortTrouble::NoAnswer:
    case PortTrouble::ServerSilent:
      return local ? Words{"the print server does not answer", ""}
                   : Words{"the print server of %s does not answer", path};
    case PortTrouble::NoServer:
      return local ? Words{"no print server is running", ""}
                   : Words{"the print server of %s cannot be reached", path};
    case PortTrouble::NameNotFound:
      return local ? Words{"the print server's name is not known", ""}
                   : Words{"the server named in %s is not known", path};
    case PortTrouble::NoSuchQueue:
      return queue[0] == '\0' ? Words{"the print server has no default queue", ""}
                              : Words{"the print server has no queue %s", queue};
    case PortTrouble::PasswordAsked:
      return {"queue %s asks for a password", queue};
    case PortTrouble::PermissionDenied:
      return {"queue %s refuses your jobs", queue};
    case PortTrouble::QueueStopped:
      return {"queue %s stops jobs", queue};
    case PortTrouble::QueueRejects:
      return {"queue %s rejects jobs", queue};
    case PortTrouble::TlsFailed:
      return {"the encrypted connection to the print server failed", ""};
    case PortTrouble::Busy:
      return {"the print server is slow to take the job", ""};
    case PortTrouble::ModuleMissing:
      return {"the print queue module is not installed", ""};
    case PortTrouble::ModuleDamaged:
      return {"the print queue module is damaged", ""};
    case PortTrouble::ModuleUntrusted:
      return {"the print queue module is not trusted", ""};
    case PortTrouble::ModuleMismatch:
      return {"the print queue module is of another build", ""};
    default:
      return {nullptr, nullptr};
  }
}

// Paths and names may hold anything; the screen gets plain ASCII.
void keep_to_ascii(char* text) {
  for (; *text != '\0'; ++text) {
    const auto byte = static_cast<unsigned char>(*text);
    if (byte < ' ' || byte > '~') *text = '?';
  }
}

}  // namespace

void refusal_words(PortTrouble trouble, const RefusalFacts& facts, char* text, int size) {
  if (size < 1) return;
  const PortTarget& target = *facts.target;
  const char* path = target.path;
  Words words{nullptr, nullptr};
  if (target.kind == TargetKind::Unusable || trouble == PortTrouble::UnusableTarget) {
    words = path[0] == '\0' ? Words{"the port's target is too long to use", ""}
                            : Words{"%s cannot be used as a printer", path};
  } else if (is_queue_target(path)) {
    // A queue of the local server is called by its name; the default queue by the name the
    // server gave it, once known.
    const char* queue = facts.queue_name[0] != '\0' ? facts.queue_name
                        : is_local_queue(path)      ? path + 5
                                                    : path;
    words = queue_words(trouble, path, queue);
  } else if (trouble == PortTrouble::ServerSilent || trouble == PortTrouble::NoServer) {
    // LPT1 has no device, and waits for the print server that would stand in for it.
    words = device_words(PortTrouble::NoSuchDevice, path);
  } else if (target.kind == TargetKind::Socket) {
    words = network_printer_words(trouble, target);
  } else {
    words = device_words(trouble, path);
  }
  int length;
  if (words.format != nullptr)
    length = std::snprintf(text, static_cast<std::size_t>(size), words.format, words.subject);
  else
    length = std::snprintf(text, static_cast<std::size_t>(size), "%s", trouble_text(trouble));
  // LPT1 has no device, and the print server no default queue to stand in for it, or the
  // server cannot be asked.
  const Words server = queue_words(facts.default_queue_trouble, DEFAULT_QUEUE_TARGET, "");
  if (server.format != nullptr && length >= 0 && length + 6 < size) {
    std::snprintf(text + length, static_cast<std::size_t>(size - length), ", and ");
    length += 6;
    std::snprintf(text + length, static_cast<std::size_t>(size - length), server.format,
                  server.subject);
  }
  keep_to_ascii(text);
}

}  // namespace platform
