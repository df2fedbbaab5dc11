// A terminal too small for the screen asked for 80x25 at the start, where it takes such a
// request, and for its old size back at the end.
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/linux/terminal/terminal_setup.h"
#include "platform/linux/terminal/window_answer.h"
#include "platform/machine.h"

namespace platform {

namespace {

// The questions: the window's size in characters, then the device attributes, which every
// terminal that reads control sequences answers, after the first where it answers that too.
constexpr const char* SIZE_QUESTIONS = "\x1b[18t\x1b[c";
// How long the answers may take, for a terminal at the end of a slow line.
constexpr int ANSWER_WAIT_MS = 500;

// Terminals whose cursor is placed with ESC [ read control sequences and pass over those they
// do not know; on any other the questions could show as text.
bool reads_control_sequences() {
  const char* cup = terminfo_string("cup");
  return cup && std::strncmp(cup, "\x1b[", 2) == 0;
}

// The bytes of an answer taken out of what the terminal sent.
void cut(std::uint8_t* bytes, std::size_t& count, AnswerPlace place) {
  std::memmove(bytes + place.begin, bytes + place.end, count - place.end);
  count -= place.end - place.begin;
}

void put_size_request(TerminalOutput& out, int rows, int width) {
  char request[32];
  std::snprintf(request, sizeof request, "\x1b[8;%d;%dt", rows, width);
  out.put_text(request);
  out.flush();
}

}  // namespace

void Terminal::ask_for_screen_size(KeyReader& reader) {
  const int rows = LINES, columns = COLS;
  if (terminal_fits(columns, rows) || !reads_control_sequences()) return;
  output.put_text(SIZE_QUESTIONS);
  output.flush();
  // The answers, and whatever the user types before they come.
  std::uint8_t bytes[256];
  std::size_t count = 0;
  AnswerPlace attributes;
  const long long until = monotonic_ms() + ANSWER_WAIT_MS;
  while (count < sizeof bytes && !find_attributes_answer(bytes, count, attributes)) {
    long long left = until - monotonic_ms();
    if (left <= 0) break;
    pollfd terminal = {STDIN_FILENO, POLLIN, 0};
    if (poll(&terminal, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t got = read(STDIN_FILENO, bytes + count, sizeof bytes - count);
    if (got <= 0) break;
    count += static_cast<std::size_t>(got);
  }
  AnswerPlace size;
  const bool answered = find_size_answer(bytes, count, size);
  if (answered) cut(bytes, count, size);
  if (find_attributes_answer(bytes, count, attributes)) cut(bytes, count, attributes);
  reader.add_bytes(bytes, count, monotonic_ms());
  if (!answered) return;
  old_rows_ = rows;
  old_columns_ = columns;
  asked_rows_ = rows > SCREEN_ROWS ? rows : SCREEN_ROWS;
  asked_columns_ = columns > SCREEN_COLUMNS ? columns : SCREEN_COLUMNS;
  put_size_request(output, asked_rows_, asked_columns_);
  push_undo(&Terminal::give_back_size);
}

// The old size is asked back unless the user has since given the terminal a size of their own.
void Terminal::give_back_size() {
  winsize now{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &now) != 0) return;
  const bool as_asked = now.ws_row == asked_rows_ && now.ws_col == asked_columns_;
  const bool as_it_was = now.ws_row == old_rows_ && now.ws_col == old_columns_;
  if (as_asked || as_it_was) put_size_request(output, old_rows_, old_columns_);
}

}  // namespace platform
