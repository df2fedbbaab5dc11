// A network printer's raw TCP port as a printer port: the name looked up and the connection
// made without ever waiting longer than the busy wait, each byte sent at once.
#include "platform/ports/socket_line.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

#include "platform/end_request.h"
#include "platform/ports/port_write.h"
#include "platform/ports/quiet_thread.h"

namespace platform {

// The lookup thread and the port share this; whichever lets go last frees it.
struct NameLookup {
  std::mutex mutex;
  bool done = false;
  int error = 0;
  addrinfo* addresses = nullptr;
  ~NameLookup() {
    if (addresses != nullptr) freeaddrinfo(addresses);
  }
};

namespace {

constexpr int LOOKUP_SLICE_MS = 10;

// Bytes the printer has no room for yet are held by the kernel only up to this many, so a
// printer that stops reading is found busy after a few lines, not after megabytes a printer
// switched off would never print. Bytes the printer has room for go out at once all the same.
constexpr int UNSENT_BYTES_HELD = 4096;

addrinfo stream_hints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = flags;
  return hints;
}

// The name looked up on a thread of its own; nullptr when no thread can be started (the name
// is then not found this time).
PendingLookup start_lookup(const PortTarget& target) {
  PendingLookup lookup = std::make_shared<NameLookup>();
  std::thread thread;
  if (!start_quiet_thread(
          thread, [lookup, host = std::string(target.host), service = std::string(target.service)] {
            addrinfo hints = stream_hints(AI_NUMERICSERV);
            addrinfo* found = nullptr;
            int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
            std::lock_guard<std::mutex> hold(lookup->mutex);
            lookup->error = error;
            lookup->addresses = found;
            lookup->done = true;
          }))
    return nullptr;
  thread.detach();
  return lookup;
}

// The addresses of the target (the caller frees them), or nullptr when the name does not
// resolve or its lookup has not ended by the deadline. An address written as digits needs no
// lookup and so no wait.
addrinfo* find_addresses(const PortTarget& target, long long deadline_ms, PendingLookup& pending) {
  addrinfo hints = stream_hints(AI_NUMERICHOST | AI_NUMERICSERV);
  addrinfo* found = nullptr;
  if (getaddrinfo(target.host, target.service, &hints, &found) == 0) return found;
  if (!pending) pending = start_lookup(target);
  if (!pending) return nullptr;
  std::unique_lock<std::mutex> hold(pending->mutex);
  // In short steps, so that a program asked to end stops waiting for the name at once, and
  // the keys typed meanwhile are read as they come.
  while (!pending->done) {
    long long left = std::min<long long>(LOOKUP_SLICE_MS, deadline_ms - monotonic_ms());
    if (left <= 0 || end_requested() != 0) return nullptr;
    hold.unlock();
    wait_for_line(-1, static_cast<int>(left));
    hold.lock();
  }
  found = pending->error == 0 ? pending->addresses : nullptr;
  pending->addresses = nullptr;
  hold.unlock();
  pending.reset();  // the next attempt asks afresh: the printer may have a new address by then
  return found;
}

// Waits for a connection under way; true once it stands.
bool connection_made(int fd, long long deadline_ms) {
  for (;;) {
    long long left = deadline_ms - monotonic_ms();
    if (left <= 0) return false;
    wait_for_line(fd, static_cast<int>(left));
    pollfd watch{fd, POLLOUT, 0};
    int ready = poll(&watch, 1, 0);
    if (ready < 0 && errno == EINTR && end_requested() == 0) continue;
    if (ready == 0 && end_requested() == 0) continue;
    if (ready <= 0) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }
}

int connect_to(const addrinfo& address, long long deadline_ms) {
  int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                  address.ai_protocol);
  if (fd < 0) return -1;
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  int held = UNSENT_BYTES_HELD;
  setsockopt(fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &held, sizeof held);
  if (connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
  if ((errno == EINPROGRESS || errno == EINTR) && connection_made(fd, deadline_ms)) return fd;
  close(fd);
  return -1;
}

}  // namespace

int connect_socket(const PortTarget& target, int wait_ms, PendingLookup& pending) {
  const long long deadline = monotonic_ms() + wait_ms;
  addrinfo* addresses = find_addresses(target, deadline, pending);
  int fd = -1;
  // A name may stand for several addresses (IPv6 and IPv4, say): the first that answers.
  for (addrinfo* a = addresses; a != nullptr && fd < 0 && monotonic_ms() < deadline;
       a = a->ai_next) {
    fd = connect_to(*a, deadline);
  }
  if (addresses != nullptr) freeaddrinfo(addresses);
  return fd;
}

bool socket_closed(int fd) {
  char sent_back[512];
  // A printer that talks without end is read a little at every byte, never for ever.
  for (int reads = 0; reads < 8; ++reads) {
    ssize_t got = recv(fd, sent_back, sizeof sent_back, MSG_DONTWAIT);
    if (got == 0) return true;
    if (got > 0 || errno == EINTR) continue;
    return errno != EAGAIN && errno != EWOULDBLOCK;
  }
  return false;
}

}  // namespace platform
