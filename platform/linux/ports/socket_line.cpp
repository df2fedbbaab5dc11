// A network printer's raw TCP port as a printer port: the name looked up and the connection
// made without ever waiting longer than the busy wait, each byte sent at once.
#include "platform/linux/ports/socket_line.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

#include "platform/end_request.h"
#include "platform/linux/ports/port_write.h"
#include "platform/linux/ports/quiet_thread.h"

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
// Connections under way are looked at this often; keys are read between the looks.
constexpr int CONNECT_SLICE_MS = 10;
// The most addresses of one name tried in one attempt.
constexpr int MOST_ADDRESSES = 16;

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
// resolve (NameNotFound) or its lookup has not ended by the deadline (NoAnswer). An address
// written as digits needs no lookup and so no wait.
addrinfo* find_addresses(const PortTarget& target, long long deadline_ms, PendingLookup& pending,
                         PortTrouble& trouble, const PortWaiter& waiter) {
  addrinfo hints = stream_hints(AI_NUMERICHOST | AI_NUMERICSERV);
  addrinfo* found = nullptr;
  if (getaddrinfo(target.host, target.service, &hints, &found) == 0) return found;
  trouble = PortTrouble::NoAnswer;
  if (!pending) pending = start_lookup(target);
  if (!pending) return nullptr;
  std::unique_lock<std::mutex> hold(pending->mutex);
  // In short steps, so that a program asked to end stops waiting for the name at once, and
  // the keys typed meanwhile are read as they come.
  while (!pending->done) {
    long long left = std::min<long long>(LOOKUP_SLICE_MS, deadline_ms - monotonic_ms());
    if (left <= 0 || end_requested() != 0) return nullptr;
    hold.unlock();
    waiter.wait_for_line(-1, static_cast<int>(left));
    hold.lock();
  }
  found = pending->error == 0 ? pending->addresses : nullptr;
  if (found == nullptr) trouble = PortTrouble::NameNotFound;
  pending->addresses = nullptr;
  hold.unlock();
  pending.reset();  // the next attempt asks afresh: the printer may have a new address by then
  return found;
}

// A socket for the address with its connection begun: the descriptor, or -1 with the error.
int begin_connection(const addrinfo& address, int& error) {
  int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                  address.ai_protocol);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // A small send buffer, so that what the printer has not taken stays near UNSENT_BYTES_HELD
  // (the kernel doubles the figure; the lower mark alone does not bound it).
  int held = UNSENT_BYTES_HELD;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &held, sizeof held);
  setsockopt(fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &held, sizeof held);
  if (connect(fd, address.ai_addr, address.ai_addrlen) == 0 || errno == EINPROGRESS ||
      errno == EINTR)
    return fd;
  error = errno;
  close(fd);
  return -1;
}

// The addresses in their turns: the first one's family, then the other, and so on.
int interleave_by_family(const addrinfo* addresses, const addrinfo* (&order)[MOST_ADDRESSES]) {
  const addrinfo* first_family[MOST_ADDRESSES];
  const addrinfo* other_family[MOST_ADDRESSES];
  int firsts = 0, others = 0;
  for (const addrinfo* a = addresses; a != nullptr; a = a->ai_next) {
    if (a->ai_family == addresses->ai_family && firsts < MOST_ADDRESSES)
      first_family[firsts++] = a;
    else if (a->ai_family != addresses->ai_family && others < MOST_ADDRESSES)
      other_family[others++] = a;
  }
  int count = 0;
  for (int i = 0; count < MOST_ADDRESSES && (i < firsts || i < others); ++i) {
    if (i < firsts) order[count++] = first_family[i];
    if (i < others && count < MOST_ADDRESSES) order[count++] = other_family[i];
  }
  return count;
}

PortTrouble connect_error_trouble(int error) {
  switch (error) {
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EADDRNOTAVAIL:
    case EAFNOSUPPORT:
      return PortTrouble::HostUnreachable;
    default:
      return PortTrouble::NoAnswer;
  }
}

}  // namespace

int connect_first(const addrinfo* addresses, long long deadline_ms, PortTrouble& trouble,
                  const PortWaiter& waiter) {
  const addrinfo* order[MOST_ADDRESSES];
  const int count = interleave_by_family(addresses, order);
  pollfd under_way[MOST_ADDRESSES];
  int waiting = 0, next = 0, last_error = 0;
  long long next_start = monotonic_ms();
  int winner = -1;
  while (winner < 0) {
    const long long now = monotonic_ms();
    if (now >= deadline_ms || end_requested() != 0) break;
    // The next address gets its turn when the stagger is over or nothing is under way.
    if (next < count && (now >= next_start || waiting == 0)) {
      int fd = begin_connection(*order[next++], last_error);
      // One that fails at once (no route for its family) hands its turn on at once.
      next_start = fd >= 0 ? now + CONNECT_STAGGER_MS : now;
      if (fd >= 0) under_way[waiting++] = pollfd{fd, POLLOUT, 0};
      continue;
    }
    if (waiting == 0) break;  // every address has failed
    long long left =
        std::min<long long>(deadline_ms, next < count ? next_start : deadline_ms) - now;
    waiter.wait_for_line(under_way[waiting - 1].fd,
                         static_cast<int>(std::min<long long>(left, CONNECT_SLICE_MS)));
    if (poll(under_way, static_cast<nfds_t>(waiting), 0) <= 0) continue;
    for (int i = 0; i < waiting;) {
      if (under_way[i].revents == 0) {
        ++i;
        continue;
      }
      int error = 0;
      socklen_t size = sizeof error;
      if (getsockopt(under_way[i].fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
      if (error == 0 && winner < 0) {
        winner = under_way[i].fd;
      } else {
        if (error != 0) last_error = error;
        close(under_way[i].fd);
      }
      under_way[i] = under_way[--waiting];
      // A failed attempt hands its turn on at once.
      if (error != 0) next_start = monotonic_ms();
    }
  }
  for (int i = 0; i < waiting; ++i) close(under_way[i].fd);
  if (winner >= 0) {
    trouble = PortTrouble::None;
    return winner;
  }
  // Attempts still under way at the deadline got no answer; else the last failure says why.
  trouble =
      waiting > 0 || last_error == 0 ? PortTrouble::NoAnswer : connect_error_trouble(last_error);
  return -1;
}

int connect_socket(const PortTarget& target, int wait_ms, PendingLookup& pending,
                   PortTrouble& trouble, const PortWaiter& waiter) {
  const long long deadline = monotonic_ms() + wait_ms;
  addrinfo* addresses = find_addresses(target, deadline, pending, trouble, waiter);
  if (addresses == nullptr) return -1;
  int fd = connect_first(addresses, deadline, trouble, waiter);
  freeaddrinfo(addresses);
  return fd;
}

int socket_unsent(int fd) {
  int unsent = 0;
  return ioctl(fd, SIOCOUTQ, &unsent) == 0 ? unsent : 0;
}

bool socket_has_room(int fd, int wait_ms, const PortWaiter& waiter) {
  const long long deadline = monotonic_ms() + wait_ms;
  for (;;) {
    if (socket_unsent(fd) < UNSENT_BYTES_HELD) return true;
    long long left = deadline - monotonic_ms();
    // A program asked to end waits for no printer.
    if (left <= 0 || end_requested() != 0) return false;
    waiter.wait_for_line(-1, static_cast<int>(std::min<long long>(left, CONNECT_SLICE_MS)));
  }
}

SocketState socket_state(int fd) {
  char sent_back[512];
  // A printer that talks without end is read a little at every byte, never for ever.
  for (int reads = 0; reads < 8; ++reads) {
    ssize_t got = recv(fd, sent_back, sizeof sent_back, MSG_DONTWAIT);
    if (got == 0) {
      // A reset may follow the close: the printer had not read all it was sent.
      int error = 0;
      socklen_t size = sizeof error;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
      return error == ECONNRESET || error == EPIPE ? SocketState::Reset : SocketState::Closed;
    }
    if (got > 0 || errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return SocketState::Open;
    return SocketState::Reset;
  }
  return SocketState::Open;
}

}  // namespace platform
