// A TCP listener of a test's own on a loopback address, for the printer's raw port or the print
// server the test plays.
#pragma once

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

// Listens on `address` (127.0.0.1 or ::1, nothing else) at `port`, 0 for any free port. A
// `receive_buffer` above 0 is set before listening; `backlog` is the listen queue's length.
// The listening descriptor, the port it took in `bound_port`; -1 when it cannot listen.
inline int listen_on_loopback(const std::string& address, int port, int& bound_port,
                              int receive_buffer = 0, int backlog = 8) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  int listener = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (receive_buffer > 0)
    setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  bool listening =
      bind(listener, found->ai_addr, found->ai_addrlen) == 0 && listen(listener, backlog) == 0;
  freeaddrinfo(found);
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  if (!listening || getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
    if (listener >= 0) close(listener);
    return -1;
  }
  bound_port =
      ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                        : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  return listener;
}
