// What a printer's status lines say: ready to take a byte or not.
#include "platform/ports/port_status.h"

#include <linux/lp.h>
#include <sys/ioctl.h>

namespace platform {

bool parallel_status_ready(int status) {
  constexpr int SELECTED_AND_NO_ERROR = LP_PSELECD | LP_PERRORP;
  return (status & SELECTED_AND_NO_ERROR) == SELECTED_AND_NO_ERROR;
}

bool serial_status_ready(int modem_lines) {
  return (modem_lines & TIOCM_DSR) != 0;
}

}  // namespace platform
