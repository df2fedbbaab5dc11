// A serial line (any tty) as a printer port: raw output, the line's own speed and framing.
#include "platform/ports/serial_line.h"

#include <sys/ioctl.h>

#include <cerrno>

#include "platform/end_request.h"
#include "platform/ports/port_clock.h"
#include "platform/ports/port_status.h"

namespace platform {

bool is_serial_line(int fd) {
  termios settings;
  return tcgetattr(fd, &settings) == 0;
}

bool prepare_serial_line(int fd, termios& saved) {
  if (tcgetattr(fd, &saved) != 0) return false;
  termios raw = saved;
  // Only what would change the bytes goes: a "\n" must not become "\r\n". The control flags
  // (speed, parity, size, flow control) are the user's, set with stty.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG);
  return tcsetattr(fd, TCSANOW, &raw) == 0;
}

LineStatus serial_line_status(int fd) {
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) != 0) {
    return errno == ENOTTY ? LineStatus::Ready : LineStatus::Failed;
  }
  return serial_status_ready(lines) ? LineStatus::Ready : LineStatus::NotReady;
}

void release_serial_line(int fd, const termios& saved, int wait_ms) {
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
    pause_ms(10);
  }
  tcflush(fd, TCOFLUSH);
  tcsetattr(fd, TCSANOW, &saved);
}

}  // namespace platform
