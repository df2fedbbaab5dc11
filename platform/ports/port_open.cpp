// Opening a port's target without waiting, and finding out what it is.
#include "platform/ports/port_open.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/ports/lp_device.h"
#include "platform/ports/serial_line.h"

namespace platform {

namespace {

// The terminal device behind a descriptor (also behind /dev/tty and /dev/console), or 0 for
// no terminal.
dev_t terminal_device(int fd) {
  termios modes;
  if (tcgetattr(fd, &modes) != 0) return 0;
  unsigned int device = 0;
  if (ioctl(fd, TIOCGDEV, &device) == 0) return device;
  struct stat info;
  return fstat(fd, &info) == 0 ? info.st_rdev : 0;
}

// Printing into the terminal the program runs in would mix the bytes into the screen and
// change the terminal's modes under it.
bool is_program_terminal(int fd) {
  dev_t port = terminal_device(fd);
  if (port == 0) return false;
  for (int own : {STDIN_FILENO, STDOUT_FILENO})
    if (terminal_device(own) == port) return true;
  return false;
}

}  // namespace

int open_target(const PortTarget& target) {
  // O_NONBLOCK: no wait for a carrier on a serial line, no wait for an off-line lp printer,
  // and a FIFO without a reader fails at once. O_NOCTTY: a tty never becomes ours.
  int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_APPEND | O_CLOEXEC;
  // Only a file the user named is made; a missing default device stays missing.
  if (target.from_environment) flags |= O_CREAT;
  int fd = open(target.path, flags, 0666);
  if (fd >= 0 && is_program_terminal(fd)) {
    close(fd);
    errno = EBUSY;
    return -1;
  }
  return fd;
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
