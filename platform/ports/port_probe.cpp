// Asking a port's target, without printing anything, whether it would take a byte now.
#include "platform/ports/port_probe.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/ports/port_open.h"
#include "platform/ports/port_status.h"
#include "platform/ports/printer_ports.h"
#include "platform/ports/queue_link.h"

namespace platform {

namespace {

// A missing file that was named is made at the first byte, when its folder lets it.
PortTrouble missing_file(const PortTarget& target) {
  if (!named_target(target)) return PortTrouble::NoSuchDevice;
  // The folder is what must allow a new file: "out.prn" gives ".", "/out.prn" gives "/", and
  // "/tmp/a/out.prn" gives "/tmp/a".
  std::string folder = target.path;
  std::size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  if (access(folder.c_str(), W_OK | X_OK) == 0) return PortTrouble::None;
  return open_trouble(errno);
}

// What an lp printer's status lines say.
PortTrouble parallel_trouble(int status) {
  // Readiness comes first, so a selected printer without an error passes whatever its paper line
  // says. Past the paper and select tests, only the error line can be the cause.
  if (parallel_status_ready(status)) return PortTrouble::None;
  if ((status & LP_POUTPA) != 0) return PortTrouble::OutOfPaper;
  if ((status & LP_PSELECD) == 0) return PortTrouble::OffLine;
  return PortTrouble::PrinterError;
}

// A device, FIFO or file, opened without being made and let go at once.
PortTrouble probe_path(const PortTarget& target) {
  struct stat info;
  if (stat(target.path, &info) != 0)
    return errno == ENOENT ? missing_file(target) : open_trouble(errno);
  if (S_ISDIR(info.st_mode)) return PortTrouble::UnusableTarget;
  // A regular file is judged by its permissions alone and never opened.
  if (S_ISREG(info.st_mode))
    return access(target.path, W_OK) == 0 ? PortTrouble::None : open_trouble(errno);
  // Without O_CREAT a file that vanished since stat is not made; O_NONBLOCK keeps a FIFO without a
  // reader or a line without carrier from blocking the probe.
  int fd = open(target.path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // ENXIO means a missing reader only on a FIFO; on a device node it means no device answers.
    if (errno == ENXIO && S_ISFIFO(info.st_mode)) return PortTrouble::NoReader;
    return open_trouble(errno);
  }
  PortTrouble trouble = PortTrouble::None;
  int lines = 0;
  termios settings;
  // With status ignored for this port, a successful open is answer enough.
  if (!target.status_trusted) {
    trouble = PortTrouble::None;
  } else if (read_lp_status(fd, &lines)) {
    trouble = parallel_trouble(lines);
  } else if (tcgetattr(fd, &settings) == 0) {
    // A line without modem lines (a pseudo-terminal) is always ready, as when printing.
    if (ioctl(fd, TIOCMGET, &lines) != 0)
      trouble = errno == ENOTTY ? PortTrouble::None : PortTrouble::NoSuchDevice;
    else if (!serial_status_ready(lines))
      trouble = PortTrouble::OffLine;
  }
  close(fd);
  return trouble;
}

// The connection made and closed again, waiting DEFAULT_BUSY_WAIT_MS at most for it.
PortTrouble connect_within(const addrinfo& address) {
  // Non-blocking, so connect returns at once and poll below sets the limit on the wait.
  int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                  address.ai_protocol);
  if (fd < 0) return PortTrouble::HostUnreachable;
  PortTrouble trouble = PortTrouble::None;
  if (connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      trouble = PortTrouble::HostUnreachable;
    } else {
      pollfd wait{fd, POLLOUT, 0};
      int error = 0;
      socklen_t length = sizeof error;
      // A result of 1 only says the attempt has ended, well or badly; SO_ERROR then tells which. A
      // timeout gives 0 and counts as NoAnswer.
      if (poll(&wait, 1, DEFAULT_BUSY_WAIT_MS) != 1)
        trouble = PortTrouble::NoAnswer;
      else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        trouble = error == ETIMEDOUT ? PortTrouble::NoAnswer : PortTrouble::HostUnreachable;
    }
  }
  close(fd);
  return trouble;
}

PortTrouble probe_socket(const PortTarget& target) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  int looked_up = getaddrinfo(target.host, target.service, &hints, &found);
  if (looked_up != 0) return PortTrouble::NameNotFound;
  // Addresses are tried in order until one connects; otherwise the last one's trouble is reported.
  // Each has its own wait, so two silent addresses can take 4000 ms.
  PortTrouble trouble = PortTrouble::HostUnreachable;
  for (addrinfo* address = found; address != nullptr; address = address->ai_next) {
    trouble = connect_within(*address);
    if (trouble == PortTrouble::None) break;
  }
  freeaddrinfo(found);
  return trouble;
}

}  // namespace

PortTrouble probe_target(const PortTarget& target, const char* port_name) {
  switch (target.kind) {
    case TargetKind::Unusable:
      return PortTrouble::UnusableTarget;
    case TargetKind::Socket:
      return probe_socket(target);
    case TargetKind::Path:
      break;
  }
  // Queue targets arrive as TargetKind::Path, so they must be picked out here, or probe_path would
  // look for a file called "cups:". The port opened for the question is destroyed once it has
  // answered.
  if (is_queue_target(target.path)) return open_queue_port(target.path, port_name)->check_now();
  return probe_path(target);
}

}  // namespace platform
