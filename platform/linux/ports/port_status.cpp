// What a printer's status lines say: ready to take a byte or not; a line's status as the
// offer of a byte asks it.
#include "platform/linux/ports/port_status.h"

#include <linux/lp.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "platform/linux/ports/port_write.h"

namespace platform {

bool parallel_status_ready(int status) {
  constexpr int SELECTED_AND_NO_ERROR = LP_PSELECD | LP_PERRORP;
  return (status & SELECTED_AND_NO_ERROR) == SELECTED_AND_NO_ERROR;
}

bool serial_status_ready(int modem_lines) {
  return (modem_lines & TIOCM_DSR) != 0;
}

bool read_lp_status(int fd, int* status) {
  return ioctl(fd, LPGETSTATUS, status) == 0;
}

namespace {

// Data set ready; a line without modem lines (a pseudo-terminal) is always ready.
LineStatus serial_line_status(int fd) {
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) != 0) {
    return errno == ENOTTY ? LineStatus::Ready : LineStatus::Failed;
  }
  return serial_status_ready(lines) ? LineStatus::Ready : LineStatus::NotReady;
}

LineStatus parallel_line_status(PortLine& line) {
  long long now = monotonic_ms();
  if (line.status_good_ms >= 0 && now - line.status_good_ms < STATUS_FRESH_MS) {
    return LineStatus::Ready;
  }
  int status = 0;
  if (!read_lp_status(line.fd, &status)) return LineStatus::Failed;
  if (!parallel_status_ready(status)) {
    line.status_good_ms = -1;
    return LineStatus::NotReady;
  }
  line.status_good_ms = now;
  return LineStatus::Ready;
}

}  // namespace

LineStatus line_status(PortLine& line, const PortTarget& target) {
  if (!target.status_trusted) return LineStatus::Ready;
  switch (line.kind) {
    case LineKind::Parallel:
      return parallel_line_status(line);
    case LineKind::Serial:
      return serial_line_status(line.fd);
    case LineKind::Fifo:
    case LineKind::File:
    case LineKind::Device:
    case LineKind::Socket:
      return LineStatus::Ready;
  }
  return LineStatus::Ready;
}

}  // namespace platform
