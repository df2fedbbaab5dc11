// Opening a port's target without waiting, and finding out what it is.
#include "platform/ports/port_open.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/ports/lp_device.h"
#include "platform/ports/serial_line.h"

namespace platform {

int open_target(const PortTarget& target) {
  // O_NONBLOCK: no wait for a carrier on a serial line, no wait for an off-line lp printer,
  // and a FIFO without a reader fails at once. O_NOCTTY: a tty never becomes ours.
  int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_APPEND | O_CLOEXEC;
  // Only a file the user named is made; a missing default device stays missing.
  if (target.from_environment) flags |= O_CREAT;
  return open(target.path, flags, 0666);
}

LineKind line_kind(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return LineKind::Device;
  if (S_ISFIFO(info.st_mode)) return LineKind::Fifo;
  if (S_ISREG(info.st_mode)) return LineKind::File;
  if (!S_ISCHR(info.st_mode)) return LineKind::Device;
  if (is_serial_line(fd)) return LineKind::Serial;
  int status = 0;
  if (read_lp_status(fd, &status)) return LineKind::Parallel;
  return LineKind::Device;
}

}  // namespace platform
