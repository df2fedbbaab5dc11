// A network printer on a raw TCP port of the benchmark's own (127.0.0.1) next to a paper file:
// the time from a key written into the program's terminal until its byte reaches the printer,
// and the heap allocations while keys are handled with LPT1 on the socket. Writes its figures as
// JSON; `--smoke` types a few keys and checks that they arrive and allocate nothing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/key_streams.h"
#include "bench/percentile.h"
#include "bench/pty_program.h"
#include "bench/scripted_run.h"
#include "platform/linux/ports/printer_ports.h"
#include "tests/loopback_listener.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr const char* F3 = "\x1bOR";
constexpr const char* F9 = "\x1b[20~";

using bench::percentile;

// A printer's raw port on 127.0.0.1 that takes one connection at a time.
class LoopbackPrinter {
 public:
  LoopbackPrinter() { listener_ = listen_on_loopback("127.0.0.1", 0, port_, 0, 4); }
  ~LoopbackPrinter() {
    if (connection_ >= 0) close(connection_);
    if (listener_ >= 0) close(listener_);
  }
  LoopbackPrinter(const LoopbackPrinter&) = delete;
  LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

  bool listening() const { return listener_ >= 0; }
  std::string target() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // The descriptor that becomes readable when bytes arrive, the connection taken first.
  int data_fd(int wait_ms) {
    if (connection_ >= 0) return connection_;
    pollfd watch{listener_, POLLIN, 0};
    if (poll(&watch, 1, wait_ms) != 1) return -1;
    connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return connection_;
  }
  long drain() {
    long total = 0;
    char buffer[65536];
    for (;;) {
      ssize_t n = recv(connection_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n <= 0) return total;
      total += n;
    }
  }

 private:
  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
};

// Where the program prints in one round, and how the round sees a byte arrive.
class Paper {
 public:
  virtual ~Paper() = default;
  virtual std::string target() const = 0;
  // Waits until a new byte has arrived; false when none came within the time.
  virtual bool await_byte(int wait_ms) = 0;
  // Takes every byte arrived so far; how many.
  virtual long take() = 0;
};

class SocketPaper final : public Paper {
 public:
  bool ready() const { return printer_.listening(); }
  std::string target() const override { return printer_.target(); }
  bool await_byte(int wait_ms) override {
    int fd = printer_.data_fd(wait_ms);
    if (fd < 0) return false;
    pollfd watch{fd, POLLIN, 0};
    return poll(&watch, 1, wait_ms) == 1;
  }
  long take() override { return printer_.data_fd(0) < 0 ? 0 : printer_.drain(); }

 private:
  LoopbackPrinter printer_;
};

// A regular file, watched for writes with inotify.
class FilePaper final : public Paper {
 public:
  explicit FilePaper(const fs::path& path) : path_(path) {
    std::ofstream(path_, std::ios::binary).flush();
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch_, path_.c_str(), IN_MODIFY);
  }
  ~FilePaper() override { close(watch_); }
  std::string target() const override { return path_.string(); }
  bool await_byte(int wait_ms) override {
    if (size() > seen_) return true;
    pollfd watch{watch_, POLLIN, 0};
    return poll(&watch, 1, wait_ms) == 1;
  }
  long take() override {
    char events[4096];
    while (read(watch_, events, sizeof events) > 0) {
    }
    long now = size();
    long got = now - seen_;
    seen_ = now;
    return got;
  }

 private:
  long size() const {
    struct stat info;
    return stat(path_.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
  }
  fs::path path_;
  int watch_ = -1;
  long seen_ = 0;
};

struct Latency {
  std::vector<double> us;  // from each letter written into the terminal to its first byte
  long bytes = 0;          // every byte the paper got
  int lost = 0;            // letters whose byte did not come within the limit
};

// Character mode, each letter printed as it is struck: the time until its byte arrives.
Latency key_to_byte(const std::string& program_path, Paper& paper, std::size_t letters,
                    const fs::path& dir) {
  Latency latency;
  std::vector<std::string> environment{"RIBBONET_LPT1=" + paper.target()};
  bench::PtyProgram program({program_path}, environment, dir.string());
  if (!program.first_screen(milliseconds(5000)).complete) {
    latency.lost = static_cast<int>(letters);
    return latency;
  }
  program.press(F3, milliseconds(2000));
  latency.bytes += paper.take();
  bench::KeyStream prose = bench::line_mode_prose();
  std::size_t typed = 0;
  for (std::size_t k = 0; typed < letters; k = (k + 1) % prose.size()) {
    char c = static_cast<char>(prose[k].ascii);
    if (c < 'a' || c > 'z') continue;
    auto start = bench::Clock::now();
    program.write_input(std::string(1, c));
    if (paper.await_byte(2000)) {
      latency.us.push_back(
          std::chrono::duration<double, std::micro>(bench::Clock::now() - start).count());
    } else {
      ++latency.lost;
    }
    program.await_quiet(milliseconds(2000));
    latency.bytes += paper.take();
    // A line ends well before the right margin, as a typist ends it.
    if (++typed % 40 == 0) {
      program.press("\r", milliseconds(2000));
      latency.bytes += paper.take();
    }
  }
  program.write_input(std::string(F9) + "y");
  program.finish(milliseconds(2000));
  latency.bytes += paper.take();
  return latency;
}

struct Allocations {
  std::size_t count = 0;
  long bytes_offered = 0;
  long bytes_arrived = 0;
  bool used_every_key = true;
};

// The whole program on the scripted machine with LPT1 handed to a socket printer read on a
// thread of its own. The connection is made before the count starts: a name lookup and a
// connect allocate; the bytes through a connection that stands must not.
Allocations allocations_with_socket(const std::vector<bench::KeyStream>& streams) {
  Allocations result;
  LoopbackPrinter printer;
  if (!printer.listening()) return {0, 0, 0, false};
  setenv("RIBBONET_LPT1", printer.target().c_str(), 1);
  platform::PrinterPorts ports;
  unsetenv("RIBBONET_LPT1");
  if (ports.offer(platform::PortKind::Parallel, 0, '\r') != platform::PortAnswer::Accepted) {
    return {0, 0, 0, false};
  }
  int connection = printer.data_fd(2000);
  std::atomic<long> arrived{0};
  std::thread reader([&] {
    char buffer[65536];
    for (;;) {
      ssize_t n = read(connection, buffer, sizeof buffer);
      if (n <= 0) return;
      arrived += n;
    }
  });
  for (const bench::KeyStream& keys : streams) {
    platform::ScriptedMachine machine(false);
    machine.refuse_hook = [&ports](platform::PortKind kind, int number, std::uint8_t byte) {
      return ports.offer(kind, number, byte) == platform::PortAnswer::Refused;
    };
    bench::ScriptedRun run = bench::run_keys(machine, keys, 'D');
    result.count += run.allocations;
    result.bytes_offered += run.bytes_offered;
    result.used_every_key = result.used_every_key && run.used_every_key;
  }
  ports.close_all();
  reader.join();
  result.bytes_arrived = arrived - 1;  // the carriage return that made the connection
  return result;
}

std::string figures(const char* name, const Latency& latency) {
  char text[256];
  std::snprintf(text, sizeof text,
                "\"%s\": {\"median_us\": %.1f, \"p99_us\": %.1f, \"letters\": %zu, \"bytes\": %ld, "
                "\"lost\": %d}",
                name, percentile(latency.us, 0.5), percentile(latency.us, 0.99), latency.us.size(),
                latency.bytes, latency.lost);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  std::string out;
  std::size_t letters = 1000;
  int rounds = 3;
  bool smoke = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--program")
      program = value();
    else if (a == "--out")
      out = value();
    else if (a == "--letters")
      letters = static_cast<std::size_t>(std::atol(value().c_str()));
    else if (a == "--rounds")
      rounds = std::atoi(value().c_str());
    else if (a == "--smoke")
      smoke = true;
  }
  if (program.empty()) {
    std::fprintf(stderr,
                 "usage: port_bench --program RIBBONET.EXE [--letters N] [--rounds N] "
                 "[--out FILE.json] [--smoke]\n");
    return 2;
  }
  if (smoke) {
    letters = 20;
    rounds = 1;
  }
  program = fs::absolute(program).string();
  fs::path dir = fs::temp_directory_path() / ("ribbonet-port-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);

  Latency to_socket, to_file;
  for (int r = 0; r < rounds; ++r) {
    SocketPaper socket_paper;
    if (!socket_paper.ready()) {
      std::fprintf(stderr, "port_bench: cannot listen on 127.0.0.1\n");
      return 1;
    }
    Latency s = key_to_byte(program, socket_paper, letters, dir);
    FilePaper file_paper(dir / "paper.prn");
    Latency f = key_to_byte(program, file_paper, letters, dir);
    to_socket.us.insert(to_socket.us.end(), s.us.begin(), s.us.end());
    to_socket.bytes += s.bytes;
    to_socket.lost += s.lost;
    to_file.us.insert(to_file.us.end(), f.us.begin(), f.us.end());
    to_file.bytes += f.bytes;
    to_file.lost += f.lost;
  }
  fs::remove_all(dir);

  std::vector<bench::KeyStream> streams{bench::line_mode_prose(), bench::character_mode_prose()};
  if (smoke) {
    for (bench::KeyStream& keys : streams) {
      keys = bench::first_keys(keys, 40);
      keys.push_back({13, 0});
    }
  }
  Allocations allocations = allocations_with_socket(streams);

  std::string json =
      "{\n  " + figures("socket", to_socket) + ",\n  " + figures("file", to_file) +
      ",\n  \"socket_allocations\": {\"count\": " + std::to_string(allocations.count) +
      ", \"bytes_offered\": " + std::to_string(allocations.bytes_offered) +
      ", \"bytes_arrived\": " + std::to_string(allocations.bytes_arrived) +
      ", \"used_every_key\": " + (allocations.used_every_key ? "true" : "false") + "}\n}\n";
  if (out.empty())
    std::fputs(json.c_str(), stdout);
  else
    std::ofstream(out) << json;

  // Every letter's byte arrived, the bytes through the scripted run all reached the printer,
  // and none of it allocated.
  bool ok = to_socket.lost == 0 && to_file.lost == 0 && !to_socket.us.empty() &&
            to_socket.bytes == to_file.bytes && allocations.used_every_key &&
            allocations.count == 0 && allocations.bytes_offered > 0 &&
            allocations.bytes_arrived == allocations.bytes_offered;
  if (smoke) {
    std::printf(
        "socket %zu letters, %ld bytes; file %zu letters, %ld bytes; allocations %zu, "
        "%ld of %ld bytes arrived: %s\n",
        to_socket.us.size(), to_socket.bytes, to_file.us.size(), to_file.bytes, allocations.count,
        allocations.bytes_arrived, allocations.bytes_offered, ok ? "ok" : "FAILED");
  }
  return ok ? 0 : 1;
}
