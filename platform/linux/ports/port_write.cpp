// Writing one byte without ever blocking, waiting a bounded time for a busy printer; the
// clock the ports wait by.
#include "platform/linux/ports/port_write.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/end_request.h"

namespace platform {

namespace {

constexpr int RETRY_SLICE_MS = 10;

}  // namespace

void PortWaiter::wait_for_line(int fd, int ms) const {
  if (wait != nullptr) {
    wait(owner, fd, ms);
  } else if (fd >= 0) {
    pollfd watch{fd, POLLOUT, 0};
    poll(&watch, 1, ms);
  } else {
    pause_ms(ms);
  }
}

WriteResult write_byte(int fd, std::uint8_t byte, int wait_ms, BusyWait how,
                       const PortWaiter& waiter) {
  const long long deadline = monotonic_ms() + wait_ms;
  for (;;) {
    ssize_t written = write(fd, &byte, 1);
    if (written == 1) return WriteResult::Written;
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return WriteResult::Failed;
    long long left = deadline - monotonic_ms();
    // A program asked to end waits for no printer.
    if (left <= 0 || end_requested() != 0) return WriteResult::Busy;
    // The lp driver cannot be polled: it always says writable.
    waiter.wait_for_line(how == BusyWait::Poll ? fd : -1,
                         static_cast<int>(std::min<long long>(left, RETRY_SLICE_MS)));
  }
}

}  // namespace platform
