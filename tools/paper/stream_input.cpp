// Reading a printer stream with the system's own calls, so that a directory or a
// device that fails says why.
#include "tools/paper/stream_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace paper {

std::string stream_name(const std::string& path) {
  return path == "-" ? "standard input" : path;
}

bool read_stream_pieces(const std::string& path, bool (*take)(void*, std::string_view),
                        void* closure, std::string& error) {
  bool from_stdin = path == "-";
  int fd = from_stdin ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + stream_name(path) + ": " + std::strerror(errno);
      if (!from_stdin) close(fd);
      return false;
    }
    if (got == 0 || !take(closure, std::string_view(buffer, static_cast<std::size_t>(got)))) break;
  }
  if (!from_stdin) close(fd);
  return true;
}

}  // namespace paper
