// Terminfo strings, the output buffer with terminfo's padding, unbuffered writes to the
// terminal, the cursor's shape and the tone.
#include "platform/linux/terminal/terminal_output.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/end_request.h"

namespace platform {

namespace {

// How long one wait for room lasts before the request to end is looked at again.
constexpr int ROOM_WAIT_MS = 100;

// The terminal library hands each byte of an expanded string to a function without any
// context: the output being put into stands here for the length of one expansion.
TerminalOutput* expanding_into = nullptr;

int put_expanded(int c) {
  expanding_into->put_byte(static_cast<char>(c));
  return c;
}

}  // namespace

const char* terminfo_string(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (!value || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

void TerminalOutput::open() {
  const char* name = ttyname(STDOUT_FILENO);
  int fd = name ? ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  struct stat own {
  }, given{};
  if (fd >= 0 && fstat(fd, &own) == 0 && fstat(STDOUT_FILENO, &given) == 0 &&
      S_ISCHR(own.st_mode) && own.st_rdev == given.st_rdev) {
    fd_ = fd;
  } else {
    if (fd >= 0) ::close(fd);
    fd_ = STDOUT_FILENO;
  }
  int flags = fcntl(fd_, F_GETFL);
  nonblocking_ = flags >= 0 && (flags & O_NONBLOCK) != 0;
}

void TerminalOutput::close() {
  flush();
  if (fd_ != STDOUT_FILENO) ::close(fd_);
  fd_ = STDOUT_FILENO;
  int flags = fcntl(fd_, F_GETFL);
  nonblocking_ = flags >= 0 && (flags & O_NONBLOCK) != 0;
}

void TerminalOutput::put_byte(char byte) {
  if (used_ == sizeof buffer_) flush();
  buffer_[used_++] = byte;
}

void TerminalOutput::put_text(const char* text) {
  if (!text) return;
  for (; *text; ++text) put_byte(*text);
}

void TerminalOutput::put_capability(const char* capability) {
  if (!capability) return;
  expanding_into = this;
  tputs(capability, 1, put_expanded);
  expanding_into = nullptr;
}

void TerminalOutput::put_capability(const char* capability, int first) {
  if (capability) put_capability(tiparm(capability, first));
}

void TerminalOutput::put_capability(const char* capability, int first, int second) {
  if (capability) put_capability(tiparm(capability, first, second));
}

void TerminalOutput::flush() {
  if (used_ == 0) return;
  write(buffer_, used_);
  used_ = 0;
}

bool TerminalOutput::room_now() const {
  pollfd watch{fd_, POLLOUT, 0};
  return poll(&watch, 1, 0) == 1 && (watch.revents & POLLOUT) != 0;
}

void TerminalOutput::wait_for_room() const {
  pollfd watch{fd_, POLLOUT, 0};
  poll(&watch, 1, ROOM_WAIT_MS);
}

void TerminalOutput::write(const char* bytes, std::size_t length) {
  while (length > 0) {
    // Once the program is asked to end, only what the terminal takes at once is written.
    bool ending = end_requested() != 0;
    if (ending && !nonblocking_ && !room_now()) return;
    ssize_t written = ::write(fd_, bytes, length);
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

// Cursor shapes. With the extended Ss/Se capabilities the style is chosen by number (1
// blinking block, 3 blinking underline); without them the very visible cursor (cvvis) stands
// for the block, which on the Linux console is its block cursor. Everything goes out through
// the program's own write, which never hangs on a terminal that stopped reading.

void TerminalCursor::put_style(int style) {
  if (!set_style_) return;
  output_.put_capability(set_style_, style);
  style_changed_ = true;
}

void TerminalCursor::start() {
  invisible_ = terminfo_string("civis");
  normal_ = terminfo_string("cnorm");
  very_visible_ = terminfo_string("cvvis");
  set_style_ = terminfo_string("Ss");
  reset_style_ = terminfo_string("Se");
  shape_known_ = false;
  style_changed_ = false;
}

void TerminalCursor::show(CursorShape shape) {
  if (shape_known_ && shape == current_) return;
  shape_known_ = true;
  current_ = shape;
  switch (shape) {
    case CursorShape::Hidden:
      output_.put_capability(invisible_);
      return;
    case CursorShape::Underline:
      output_.put_capability(normal_);
      put_style(3);
      return;
    case CursorShape::Block:
      if (set_style_ || !very_visible_) {
        output_.put_capability(normal_);
        put_style(1);
      } else {
        output_.put_capability(very_visible_);
      }
      return;
  }
}

void TerminalCursor::reset() {
  if (style_changed_) {
    if (reset_style_)
      output_.put_capability(reset_style_);
    else
      put_style(0);
  }
  if (shape_known_) output_.put_capability(normal_);
  output_.flush();
  shape_known_ = false;
}

// The tone: the console's tone ioctl where the terminal is a Linux console, its bell pitch and
// length sequences when the ioctl is refused (put back to the defaults after the bell), and
// the terminal's bell everywhere else.

namespace {

constexpr int TONE_HZ = 434;
constexpr int TONE_MS = 107;
constexpr long TIMER_HZ = 1193182;

}  // namespace

void TerminalBeep::start() {
  const char* term = std::getenv("TERM");
  linux_console_ = term && std::strncmp(term, "linux", 5) == 0;
  bell_ = terminfo_string("bel");
  if (!bell_) bell_ = terminfo_string("flash");
  std::snprintf(console_bell_, sizeof console_bell_, "\033[10;%d]\033[11;%d]\a\033[10]\033[11]",
                TONE_HZ, TONE_MS);
}

void TerminalBeep::sound() {
  if (!linux_console_) {
    output_.put_capability(bell_);
    output_.flush();
    return;
  }
  output_.flush();
  unsigned long length_and_pitch =
      (static_cast<unsigned long>(TONE_MS) << 16) | (TIMER_HZ / TONE_HZ);
  if (ioctl(STDOUT_FILENO, KDMKTONE, length_and_pitch) == 0) return;
  // The pitch and length sequences set what the next bell sounds like; the bell sounds at
  // once, and the console's defaults come back after it.
  output_.put_text(console_bell_);
  output_.flush();
}

}  // namespace platform
