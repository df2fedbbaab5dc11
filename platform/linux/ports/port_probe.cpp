// Asking a port's target, without printing anything, whether it would take a byte now.
#include "platform/linux/ports/port_probe.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/linux/ports/port_open.h"
#include "platform/linux/ports/port_status.h"
#include "platform/linux/ports/printer_ports.h"
#include "platform/linux/ports/queue_link.h"
#include "platform/linux/ports/socket_line.h"

namespace platform {

namespace {

// A missing file that was named is made at the first byte, when its folder lets it.
PortTrouble missing_file(const PortTarget& target) {
  if (!makes_missing_file(target)) return PortTrouble::NoSuchDevice;
  std::string folder = target.path;
  std::size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  if (access(folder.c_str(), W_OK | X_OK) == 0) return PortTrouble::None;
  return open_trouble(errno);
}

// What an lp printer's status lines say.
PortTrouble parallel_trouble(int status) {
  if (parallel_status_ready(status)) return PortTrouble::None;
  if ((status & LP_POUTPA) != 0) return PortTrouble::OutOfPaper;
  if ((status & LP_PSELECD) == 0) return PortTrouble::OffLine;
  return PortTrouble::PrinterError;
}

// What an open device's status lines say: a parallel printer's, a serial line's DSR (a line
// without modem lines, a pseudo-terminal, is always ready, as when printing); nothing for the
// rest.
PortTrouble status_trouble(int fd) {
  int lines = 0;
  termios settings;
  if (read_lp_status(fd, &lines)) return parallel_trouble(lines);
  if (tcgetattr(fd, &settings) != 0) return PortTrouble::None;
  if (ioctl(fd, TIOCMGET, &lines) != 0)
    return errno == ENOTTY ? PortTrouble::None : PortTrouble::NoSuchDevice;
  return serial_status_ready(lines) ? PortTrouble::None : PortTrouble::OffLine;
}

// A device, FIFO or file, opened without being made and let go at once.
PortTrouble probe_path(const PortTarget& target) {
  struct stat info;
  if (stat(target.path, &info) != 0)
    return errno == ENOENT ? missing_file(target) : open_trouble(errno);
  if (S_ISDIR(info.st_mode)) return PortTrouble::UnusableTarget;
  if (S_ISREG(info.st_mode))
    return access(target.path, W_OK) == 0 ? PortTrouble::None : open_trouble(errno);
  int fd = open(target.path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENXIO && S_ISFIFO(info.st_mode)) return PortTrouble::NoReader;
    return open_trouble(errno);
  }
  const PortTrouble trouble = target.status_trusted ? status_trouble(fd) : PortTrouble::None;
  close(fd);
  return trouble;
}

// The connection made the way printing makes it (every address in its turn, within the busy
// wait) and let go at once.
PortTrouble probe_socket(const PortTarget& target) {
  PendingLookup lookup;
  PortTrouble trouble = PortTrouble::None;
  const int fd = connect_socket(target, DEFAULT_BUSY_WAIT_MS, lookup, trouble, PortWaiter{});
  if (fd < 0) return trouble;
  close(fd);
  return PortTrouble::None;
}

}  // namespace

PortTrouble probe_target(const PortTarget& target, const char* port_name, std::string* queue_name) {
  switch (target.kind) {
    case TargetKind::Unusable:
      return PortTrouble::UnusableTarget;
    case TargetKind::Socket:
      return probe_socket(target);
    case TargetKind::Path:
      break;
  }
  if (is_queue_target(target.path)) {
    std::unique_ptr<QueueLink> queue = open_queue_port(target.path, port_name);
    const PortTrouble trouble = queue->check_now();
    char name[PORT_HOST_SIZE];
    if (queue_name != nullptr && queue->queue_name(name, sizeof name)) *queue_name = name;
    return trouble;
  }
  return probe_path(target);
}

}  // namespace platform
