// The Linux lp and USB printer devices: their status, and giving up on errors.
#pragma once

namespace platform {

// The printer's status lines; false when the device is no printer device or has gone.
bool read_lp_status(int fd, int* status);
// The lp driver retries an erroring printer without end unless told to give up at once.
void abort_on_lp_error(int fd);

}  // namespace platform
