// A printer's raw TCP port for the tests: listens on 127.0.0.1 only, writes the port it got to
// PORT_FILE, and keeps what each connection sends in DIR/job-1, DIR/job-2, ... (a job counts once
// its connection is closed: it is written to job-N.part and renamed). Ends on SIGTERM or SIGINT.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

namespace {

volatile std::sig_atomic_t stop = 0;

void on_signal(int) {
  stop = 1;
}

bool save_connection(int connection, const std::string& path) {
  std::FILE* out = std::fopen((path + ".part").c_str(), "wb");
  if (out == nullptr) return false;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(connection, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR && !stop) continue;
    if (got <= 0) break;
    std::fwrite(buffer, 1, static_cast<std::size_t>(got), out);
  }
  std::fclose(out);
  return std::rename((path + ".part").c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tcp_sink PORT_FILE DIR\n");
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = on_signal;  // no SA_RESTART: accept and read return at a signal
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("tcp_sink");
    return 1;
  }
  std::FILE* port_file = std::fopen(argv[1], "w");
  if (port_file == nullptr) return 1;
  std::fprintf(port_file, "%d\n", ntohs(address.sin_port));
  std::fclose(port_file);

  for (int job = 1; !stop;) {
    int connection = accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    if (save_connection(connection, std::string(argv[2]) + "/job-" + std::to_string(job))) ++job;
    close(connection);
  }
  close(listener);
  return 0;
}
