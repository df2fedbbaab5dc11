// What a printer's status lines say: ready to take a byte or not.
#include "platform/ports/port_status.h"

#include <linux/lp.h>
#include <sys/ioctl.h>

#include <cerrno>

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

LineStatus serial_line_status(int fd) {
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) != 0) {
    return errno == ENOTTY ? LineStatus::Ready : LineStatus::Failed;
  }
  return serial_status_ready(lines) ? LineStatus::Ready : LineStatus::NotReady;
}

}  // namespace platform
