// The live view: the sheet the head is on, as much of it as the terminal holds, with the
// head's cell in reverse video. Frames are drawn with plain ANSI sequences over the whole
// window, so a terminal of any size works.
#include "tools/paper/follow_view.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "paper/paper_model.h"
#include "paper/sheet_text.h"
#include "platform/linux/system/file_handle.h"
#include "tools/paper/stray_report.h"

namespace paper {

namespace {

volatile sig_atomic_t stop_requested = 0;

void request_stop(int) {
  stop_requested = 1;
}
void wake_up(int) {}

// No SA_RESTART: a blocking open or read comes back with EINTR, so Ctrl-C and the
// new-writer deadline both end the wait.
void catch_signals() {
  struct sigaction action {};
  action.sa_handler = request_stop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  action.sa_handler = wake_up;
  sigaction(SIGALRM, &action, nullptr);
}

constexpr int READ_BYTES = 65536;   // read at a time from the stream
constexpr int FILE_LOOK_MS = 100;   // how often a file at its end is looked at again
constexpr int STOP_CHECK_MS = 200;  // how long a FIFO is waited on between stop checks

// What the terminal is taken to be when it does not say.
constexpr int DEFAULT_ROWS = 24;
constexpr int DEFAULT_COLUMNS = 80;

// The view goes on whether or not the terminal took it all.
void write_all(const std::string& text) {
  platform::write_all(STDOUT_FILENO, text.data(), text.size());
}

struct TerminalSize {
  int rows = DEFAULT_ROWS;
  int columns = DEFAULT_COLUMNS;
  bool operator==(const TerminalSize&) const = default;
};

TerminalSize terminal_size() {
  TerminalSize size;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 1 && ws.ws_col > 0) {
    size.rows = ws.ws_row;
    size.columns = ws.ws_col;
  }
  return size;
}

// One paper line clipped to the terminal's width, the head's cell marked when it is on it.
std::string frame_line(const PaperLine& line, int head_column, int width,
                       const platform::CodePage& page) {
  std::string out;
  int length = static_cast<int>(line.cells.size());
  if (head_column >= 0 && head_column + 1 > length) length = head_column + 1;
  for (int column = 0; column < length && column < width; ++column) {
    bool head_here = column == head_column;
    if (head_here) out += "\x1b[7m";
    if (column < static_cast<int>(line.cells.size()) && !line.cells[column].empty())
      append_character(out, line.cells[column].back(), page);
    else
      out.push_back(' ');
    if (head_here) out += "\x1b[27m";
  }
  return out;
}

// The last frame stops at the head's line or the last printed line below it, so the shell's
// prompt comes right under the paper.
std::string frame(const PaperModel& model, const std::string& note, TerminalSize size, bool last,
                  const platform::CodePage& page) {
  HeadPosition head = model.head();
  std::string out = "\x1b[H\x1b[1msheet " + std::to_string(head.sheet + 1) + "  line " +
                    std::to_string(head.line + 1) + "  column " + std::to_string(head.column + 1) +
                    "\x1b[22m  " + note + "\x1b[K";
  int shown = size.rows - 1;
  int first = head.line < shown ? 0 : head.line - shown + 1;
  const Sheet& sheet = model.sheet(head.sheet);
  if (last) {
    int end = head.line;
    for (int line = head.line + 1; line < first + shown && line < SHEET_LINES; ++line)
      if (!sheet.lines[line].cells.empty()) end = line;
    shown = end - first + 1;
  }
  for (int i = 0; i < shown && first + i < SHEET_LINES; ++i) {
    int line = first + i;
    out += "\r\n";
    out += frame_line(sheet.lines[line], line == head.line ? head.column : -1, size.columns, page);
    out += "\x1b[K";
  }
  out += "\x1b[J";
  return out;
}

class LiveView {
 public:
  LiveView(const PaperModel& model, const platform::CodePage& page) : model_(model), page_(page) {
    write_all("\x1b[?25l");
  }
  ~LiveView() { write_all("\x1b[?25h\r\n"); }

  // The final frame, the cursor left below it.
  void end(const std::string& note) {
    write_all(frame(model_, note, terminal_size(), true, page_));
  }

  // Redraws when something changed: new bytes, another note or another terminal size.
  void show(const std::string& note) {
    TerminalSize size = terminal_size();
    if (drawn_ && model_.bytes_fed() == bytes_drawn_ && note == note_ && size == size_) return;
    write_all(frame(model_, note, size, false, page_));
    drawn_ = true;
    bytes_drawn_ = model_.bytes_fed();
    note_ = note;
    size_ = size;
  }

 private:
  const PaperModel& model_;
  const platform::CodePage& page_;
  bool drawn_ = false;
  std::size_t bytes_drawn_ = 0;
  std::string note_;
  TerminalSize size_;
};

void feed_bytes(PaperModel& model, const char* bytes, ssize_t count) {
  model.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
}

// A regular file grows as the typewriter appends to it; a shorter file was started afresh.
int follow_file(const std::string& path, PaperModel& model, const platform::CodePage& page) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "ribbonet-paper: cannot read %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 1;
  }
  LiveView view(model, page);
  char buffer[READ_BYTES];
  while (!stop_requested) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      feed_bytes(model, buffer, got);
      continue;
    }
    if (got < 0 && errno != EINTR) break;
    struct stat status {};
    if (fstat(fd, &status) == 0 && static_cast<std::size_t>(status.st_size) < model.bytes_fed()) {
      model = PaperModel{};
      lseek(fd, 0, SEEK_SET);
      continue;
    }
    view.show("(Ctrl-C ends)");
    poll(nullptr, 0, FILE_LOOK_MS);
  }
  view.end("(ended)");
  close(fd);
  return 0;
}

// Waits for a writer to open the FIFO: for ever the first time, a second after a writer left.
int open_for_writer(const std::string& path, bool first) {
  if (!first) alarm(1);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int saved = errno;
  if (!first) alarm(0);
  errno = saved;
  return fd;
}

int follow_fifo(const std::string& path, PaperModel& model, const platform::CodePage& page) {
  LiveView view(model, page);
  view.show("(waiting for a writer; Ctrl-C ends)");
  int fd = open_for_writer(path, true);
  char buffer[READ_BYTES];
  while (fd >= 0 && !stop_requested) {
    pollfd wait{fd, POLLIN, 0};
    // The timeout only bounds how long a Ctrl-C between the check and the poll can go unseen.
    if (poll(&wait, 1, STOP_CHECK_MS) <= 0) continue;
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      feed_bytes(model, buffer, got);
      view.show("(Ctrl-C ends)");
    } else if (got == 0) {
      close(fd);
      fd = open_for_writer(path, false);
    } else if (errno != EINTR) {
      break;
    }
  }
  if (fd >= 0) close(fd);
  view.end(stop_requested ? "(ended)" : "(writer gone; ended)");
  return 0;
}

}  // namespace

int follow_stream(const std::string& path, bool verbose, const platform::CodePage& page) {
  catch_signals();
  PaperModel model;
  int status = 0;
  struct stat file {};
  if (stat(path.c_str(), &file) != 0 && errno == ENOENT) {
    if (mkfifo(path.c_str(), 0600) != 0) {
      std::fprintf(stderr, "ribbonet-paper: cannot make the FIFO %s: %s\n", path.c_str(),
                   std::strerror(errno));
      return 1;
    }
    status = follow_fifo(path, model, page);
    unlink(path.c_str());
  } else if (S_ISFIFO(file.st_mode)) {
    status = follow_fifo(path, model, page);
  } else {
    status = follow_file(path, model, page);
  }
  if (status == 0) report_strays(model, verbose);
  return status;
}

}  // namespace paper
