// Reading the terminal's bytes without blocking anything else: poll on the terminal and the
// signal pipe together.
#include "platform/linux/terminal/terminal_keys.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "platform/linux/terminal/terminal_output.h"
#include "platform/linux/terminal/terminal_signals.h"

namespace platform {

void load_key_table(KeyTable& table) {
  // The bytes above ASCII as the locale's character set has them, where it has one byte a
  // character; a byte that is no character of the set stays none.
  for (std::size_t i = 0; i < table.upper_half.size(); ++i) {
    const char byte = static_cast<char>(0x80 + i);
    wchar_t character = 0;
    std::mbstate_t state{};
    std::size_t used = std::mbrtowc(&character, &byte, 1, &state);
    table.upper_half[i] = used == 1 ? static_cast<char32_t>(character) : 0;
  }
  table.count = 0;
  for (int i = 0; i < terminfo_key_count; ++i)
    if (const char* bytes = terminfo_string(terminfo_keys[i].capability))
      add_key_sequence(table, bytes, terminfo_keys[i].key);
  for (int n = 1; n <= 63; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "kf%d", n);
    if (const char* bytes = terminfo_string(name))
      add_key_sequence(table, bytes, function_key_keystroke(n));
  }
}

namespace {

// Reads what the terminal has sent into the reader, stamped with the time it is read at; false
// when the terminal hung up or cannot be read.
bool read_terminal(KeyReader& reader) {
  std::uint8_t bytes[256];
  std::size_t room = reader.room() < sizeof bytes ? reader.room() : sizeof bytes;
  ssize_t count = read(STDIN_FILENO, bytes, room);
  if (count > 0) reader.add_bytes(bytes, static_cast<std::size_t>(count), monotonic_ms());
  return count > 0 || (count < 0 && (errno == EINTR || errno == EAGAIN));
}

}  // namespace

InputEvent wait_for_input(KeyReader& reader, int timeout_ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_wakeup_fd(), POLLIN, 0}};
  // With no room for bytes the terminal is left alone until keys have been taken.
  nfds_t first = reader.room() > 0 ? 0 : 1;
  int ready = poll(fds + first, 2 - first, timeout_ms);
  if (ready < 0) return errno == EINTR ? InputEvent::Signal : InputEvent::Gone;
  if (fds[1].revents & POLLIN) {
    drain_signal_wakeups();
    return InputEvent::Signal;
  }
  if (first == 0 && fds[0].revents && !read_terminal(reader)) return InputEvent::Gone;
  return InputEvent::Bytes;
}

LineWait wait_beside_line(KeyReader& reader, int fd, bool terminal, int timeout_ms) {
  // poll passes over an entry whose descriptor is negative.
  pollfd fds[2] = {{fd, POLLOUT, 0},
                   {terminal && reader.room() > 0 ? STDIN_FILENO : -1, POLLIN, 0}};
  int ready = poll(fds, 2, timeout_ms);
  if (ready == 0) return LineWait::TimeUp;
  if (ready < 0) return LineWait::Over;
  // A line that always says ready (a plain file) still has the terminal read at every try.
  bool read = fds[1].revents == 0 || read_terminal(reader);
  if (fds[0].revents) return LineWait::Over;
  return read ? LineWait::Bytes : LineWait::Gone;
}

}  // namespace platform
