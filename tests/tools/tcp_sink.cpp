// A printer's raw TCP port for the tests: listens on 127.0.0.1 only, writes the port it got to
// PORT_FILE, and keeps what each connection sends in DIR/job-1, DIR/job-2, ... (a job counts once
// its connection is closed: it is written to job-N.part and renamed). Ends on SIGTERM or SIGINT.
// --take N makes a printer that hangs up after N bytes a connection (0: at once, reading
// nothing), leaving the rest unread; --port P listens on port P (one just given up by another).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile std::sig_atomic_t stop = 0;

void on_signal(int) {
  stop = 1;
}

bool save_connection(int connection, const std::string& path, long take) {
  std::FILE* out = std::fopen((path + ".part").c_str(), "wb");
  if (out == nullptr) return false;
  char buffer[65536];
  for (long taken = 0; take < 0 || taken < take;) {
    std::size_t room = sizeof buffer;
    if (take >= 0 && static_cast<std::size_t>(take - taken) < room)
      room = static_cast<std::size_t>(take - taken);
    ssize_t got = read(connection, buffer, room);
    if (got < 0 && errno == EINTR && !stop) continue;
    if (got <= 0) break;
    std::fwrite(buffer, 1, static_cast<std::size_t>(got), out);
    taken += got;
  }
  std::fclose(out);
  return std::rename((path + ".part").c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  long take = -1;
  int port = 0;
  int first = 1;
  for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
    const std::string option = argv[first];
    if (option == "--take")
      take = std::atol(argv[first + 1]);
    else if (option == "--port")
      port = std::atoi(argv[first + 1]);
    else
      break;
  }
  if (argc - first != 2) {
    std::fprintf(stderr, "usage: tcp_sink [--take N] [--port P] PORT_FILE DIR\n");
    return 2;
  }
  const char* port_path = argv[first];
  const std::string folder = argv[first + 1];
  struct sigaction action {};
  action.sa_handler = on_signal;  // no SA_RESTART: accept and read return at a signal
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t length = sizeof address;
  int reuse = 1;
  if (listener >= 0) setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("tcp_sink");
    return 1;
  }
  std::FILE* port_file = std::fopen(port_path, "w");
  if (port_file == nullptr) return 1;
  std::fprintf(port_file, "%d\n", ntohs(address.sin_port));
  std::fclose(port_file);

  for (int job = 1; !stop;) {
    int connection = accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    if (save_connection(connection, folder + "/job-" + std::to_string(job), take)) ++job;
    close(connection);
  }
  close(listener);
  return 0;
}
