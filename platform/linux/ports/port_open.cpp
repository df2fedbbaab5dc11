// Opening a port's target without waiting, finding out what it is, and letting it go; a
// port's line opened and let go.
#include "platform/linux/ports/port_open.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/end_request.h"
#include "platform/linux/ports/port_status.h"
#include "platform/linux/ports/port_write.h"
#include "platform/linux/ports/socket_line.h"

namespace platform {

namespace {

bool is_serial_line(int fd) {
  termios settings;
  return tcgetattr(fd, &settings) == 0;
}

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

// The open descriptor, or -1 when the target cannot be opened now (no reader on a FIFO,
// missing device, no permission, a directory, the program's own terminal ...).
int open_target(const PortTarget& target) {
  // O_NONBLOCK: no wait for a carrier on a serial line, no wait for an off-line lp printer,
  // and a FIFO without a reader fails at once. O_NOCTTY: a tty never becomes ours.
  int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_APPEND | O_CLOEXEC;
  // Only a file the user named is made; a missing device, named or not, stays missing.
  if (makes_missing_file(target)) flags |= O_CREAT;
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
  if (S_ISSOCK(info.st_mode)) return LineKind::Socket;
  if (!S_ISCHR(info.st_mode)) return LineKind::Device;
  if (is_serial_line(fd)) return LineKind::Serial;
  int status = 0;
  if (read_lp_status(fd, &status)) return LineKind::Parallel;
  return LineKind::Device;
}

// The lp driver retries an erroring printer without end unless told to give up at once.
// USB printers do not know this request; their writes fail on their own.
void abort_on_lp_error(int fd) {
  ioctl(fd, LPABORT, 1);
}

// Lets the bytes through a serial line (any tty) unchanged; keeps the speed, parity, word
// length and flow control the system set. The settings found are kept in `saved`.
bool prepare_serial_line(int fd, termios& saved) {
  if (tcgetattr(fd, &saved) != 0) return false;
  termios raw = saved;
  // Only what would change the bytes goes: a "\n" must not become "\r\n". The control flags
  // (speed, parity, size, flow control) are the user's, set with stty.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG);
  return tcsetattr(fd, TCSANOW, &raw) == 0;
}

// Waits a bounded time for queued bytes, then gives the line its settings back.
void release_serial_line(int fd, const termios& saved, int wait_ms, const PortWaiter& waiter) {
  // The kernel's own close waits up to half a minute for a stalled line; wait only while the
  // printer keeps taking bytes (and the program is not asked to end), and drop what it no
  // longer takes.
  long long deadline = monotonic_ms() + wait_ms;
  int before = -1;
  int queued = 0;
  while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0) {
    if (queued < before) deadline = monotonic_ms() + wait_ms;
    if (monotonic_ms() >= deadline || end_requested() != 0) break;
    before = queued;
    waiter.wait_for_line(-1, 10);
  }
  tcflush(fd, TCOFLUSH);
  tcsetattr(fd, TCSANOW, &saved);
}

int open_descriptor(PortLine& line, const PortTarget& target, int busy_wait_ms,
                    const PortWaiter& waiter) {
  switch (target.kind) {
    case TargetKind::Unusable:
      line.trouble = PortTrouble::UnusableTarget;
      return -1;
    case TargetKind::Path: {
      int fd = open_target(target);
      if (fd < 0) line.trouble = open_trouble(errno);
      return fd;
    }
    case TargetKind::Socket:
      return connect_socket(target, busy_wait_ms, line.lookup, line.trouble, waiter);
  }
  return -1;
}

}  // namespace

PortTrouble open_trouble(int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
      return PortTrouble::NoSuchDevice;
    case EACCES:
    case EPERM:
    case EROFS:
      return PortTrouble::PermissionDenied;
    case EBUSY:
      return PortTrouble::Busy;
    default:
      return PortTrouble::UnusableTarget;
  }
}

bool open_line(PortLine& line, const PortTarget& target, int busy_wait_ms,
               const PortWaiter& waiter) {
  int fd = open_descriptor(line, target, busy_wait_ms, waiter);
  if (fd < 0) return false;
  line.fd = fd;
  line.kind = line_kind(fd);
  line.status_good_ms = -1;
  line.connected_ms = monotonic_ms();
  line.bytes_written = 0;
  line.line_ended = false;
  if (line.kind == LineKind::Socket) line.unconfirmed.connected();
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

void close_line(PortLine& line, int busy_wait_ms, const PortWaiter& waiter) {
  if (line.fd < 0) return;
  if (line.kind == LineKind::Serial) release_serial_line(line.fd, line.saved, busy_wait_ms, waiter);
  close(line.fd);
  line.fd = -1;
  line.status_good_ms = -1;
}

bool printer_hung_up(PortLine& line, int busy_wait_ms, const PortWaiter& waiter) {
  if (line.fd < 0 || line.kind != LineKind::Socket) return false;
  const SocketState state = socket_state(line.fd);
  if (state == SocketState::Open) return false;
  const bool refused = state == SocketState::Reset || line.bytes_written == 0 ||
                       monotonic_ms() - line.connected_ms < HANG_UP_GRACE_MS;
  if (refused)
    line.unconfirmed.lost();
  else
    line.unconfirmed.all_printed();  // a clean close: it read everything before it
  close_line(line, busy_wait_ms, waiter);
  return refused;
}

}  // namespace platform
