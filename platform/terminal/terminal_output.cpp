// Terminfo strings and unbuffered writes to the terminal.
#include "platform/terminal/terminal_output.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

#include "platform/end_request.h"

namespace platform {

namespace {

// Where the screen's bytes go: a description of the terminal of our own, opened without
// blocking, so a terminal that stops reading never holds a write; standard output where the
// terminal cannot be opened again.
int output_fd = STDOUT_FILENO;
bool output_nonblocking = false;

// How long one wait for room lasts before the request to end is looked at again.
constexpr int ROOM_WAIT_MS = 100;

bool room_now() {
  pollfd watch{output_fd, POLLOUT, 0};
  return poll(&watch, 1, 0) == 1 && (watch.revents & POLLOUT) != 0;
}

void wait_for_room() {
  pollfd watch{output_fd, POLLOUT, 0};
  poll(&watch, 1, ROOM_WAIT_MS);
}

}  // namespace

const char* terminfo_string(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (!value || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

void open_terminal_output() {
  const char* name = ttyname(STDOUT_FILENO);
  int fd = name ? open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  struct stat own {
  }, given{};
  if (fd >= 0 && fstat(fd, &own) == 0 && fstat(STDOUT_FILENO, &given) == 0 &&
      S_ISCHR(own.st_mode) && own.st_rdev == given.st_rdev) {
    output_fd = fd;
  } else {
    if (fd >= 0) close(fd);
    output_fd = STDOUT_FILENO;
  }
  int flags = fcntl(output_fd, F_GETFL);
  output_nonblocking = flags >= 0 && (flags & O_NONBLOCK) != 0;
}

void write_to_terminal(const char* bytes, std::size_t length) {
  while (length > 0) {
    // Once the program is asked to end, only what the terminal takes at once is written.
    bool ending = end_requested() != 0;
    if (ending && !output_nonblocking && !room_now()) return;
    ssize_t written = write(output_fd, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
      continue;
    }
    if (written == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) return;
    if (ending) return;
    // A terminal that is full for now takes the rest when it has room again.
    if (errno != EINTR) wait_for_room();
  }
}

void write_to_terminal(const char* text) {
  if (text) write_to_terminal(text, std::strlen(text));
}

}  // namespace platform
