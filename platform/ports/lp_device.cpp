// The Linux lp and USB printer devices: their status, and giving up on errors.
#include "platform/ports/lp_device.h"

#include <linux/lp.h>
#include <sys/ioctl.h>

namespace platform {

bool read_lp_status(int fd, int* status) {
  return ioctl(fd, LPGETSTATUS, status) == 0;
}

// USB printers do not know this request; their writes fail on their own.
void abort_on_lp_error(int fd) {
  ioctl(fd, LPABORT, 1);
}

}  // namespace platform
