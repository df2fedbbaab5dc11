// The real program in a pseudo-terminal, next to vim and cat in the same kind of terminal:
// start-up, bytes and latency per key, CPU per key, peak memory, and the printing of the manual.
// Writes its figures as JSON; `--smoke` types a few keys into each and checks the answers.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/key_streams.h"
#include "bench/percentile.h"
#include "bench/pty_program.h"
#include "bench/screen_change_machine.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr const char* F2 = "\x1bOQ";
constexpr const char* F3 = "\x1bOR";
constexpr const char* F9 = "\x1b[20~";

struct Subject {
  std::string name;
  std::vector<std::string> argv;
  std::string before_typing;  // keys that bring it to where typing starts (not measured)
  std::string to_quit;        // keys that end it
};

// One subject's figures in one round.
struct Round {
  double startup_ms = 0;
  double bytes_per_key = 0;
  double median_letter_bytes = 0;
  double latency_median_us = 0;
  double latency_p99_us = 0;
  double cpu_per_key_us = 0;
  double peak_rss_kib = 0;
  int incomplete = 0;                // keys whose answer did not end within the limit
  bool ended_before_screen = false;  // the process was gone before it ever waited for a key
};

using bench::percentile;

double median(const std::vector<double>& values) {
  return percentile(values, 0.5);
}

std::string key_bytes(const platform::Keystroke& key) {
  return std::string(1, char(key.ascii));
}

fs::path fresh_directory(const std::string& name) {
  fs::path dir =
      fs::temp_directory_path() / ("ribbonet-bench-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// One run of a subject: start, type every key of the text one at a time, quit.
Round run_subject(const Subject& subject, const bench::KeyStream& text,
                  const std::vector<std::string>& environment, const fs::path& dir,
                  std::string* screen_text) {
  Round round;
  bench::PtyProgram program(subject.argv, environment, dir.string());
  bench::Answer first = program.first_screen(milliseconds(5000));
  round.startup_ms = std::chrono::duration<double, std::milli>(first.took).count();
  if (!first.complete) {
    round.incomplete++;
    round.ended_before_screen = !program.running();
  }
  if (!subject.before_typing.empty()) program.press(subject.before_typing, milliseconds(2000));

  std::vector<double> latencies;
  std::vector<double> letter_bytes;
  long total_bytes = 0;
  long cpu_before = program.cpu_nanoseconds();
  for (const platform::Keystroke& key : text) {
    bench::Answer answer = program.press(key_bytes(key), milliseconds(2000));
    if (!answer.complete) round.incomplete++;
    latencies.push_back(std::chrono::duration<double, std::micro>(answer.took).count());
    total_bytes += static_cast<long>(answer.output.size());
    if (std::isalpha(key.ascii)) letter_bytes.push_back(static_cast<double>(answer.output.size()));
    if (screen_text) *screen_text += answer.output;
  }
  long cpu_after = program.cpu_nanoseconds();
  round.peak_rss_kib = static_cast<double>(program.peak_resident_kib());
  double keys = static_cast<double>(text.size());
  round.bytes_per_key = static_cast<double>(total_bytes) / keys;
  round.median_letter_bytes = median(letter_bytes);
  round.latency_median_us = median(latencies);
  round.latency_p99_us = percentile(latencies, 0.99);
  round.cpu_per_key_us = static_cast<double>(cpu_after - cpu_before) / 1000.0 / keys;
  if (!subject.to_quit.empty()) program.write_input(subject.to_quit);
  program.finish(milliseconds(2000));
  return round;
}

// The manual printed with F3 in the instructions viewer to a file on LPT1. Busy time only:
// the pauses for the next sheet are the user's time and are answered with ENTER at once.
struct Printing {
  bool ran = false;
  long bytes = 0;
  double busy_ms = 0;
  long read_write_calls = 0;  // read and write system calls while printing
  long all_calls = -1;        // every system call while printing (strace), -1 without strace
  int pauses = 0;
};

long io_calls(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string word;
  long total = 0;
  while (in >> word) {
    long value = 0;
    in >> value;
    if (word == "syscr:" || word == "syscw:") total += value;
  }
  return total;
}

long strace_total(const fs::path& summary) {
  std::ifstream in(summary);
  std::string line;
  long total = -1;
  while (std::getline(in, line)) {
    if (line.find("total") == std::string::npos) continue;
    // "100.00    0.001234    1    5678    12   total": the calls are the fourth field
    char* p = line.data();
    double fields[4] = {};
    int n = 0;
    while (n < 4 && *p) {
      char* end = nullptr;
      double v = std::strtod(p, &end);
      if (end == p) break;
      fields[n++] = v;
      p = end;
    }
    if (n >= 4) total = static_cast<long>(fields[3]);
  }
  return total;
}

Printing print_manual(const std::string& program_path, const fs::path& manual, bool traced) {
  Printing printing;
  fs::path dir = fresh_directory(traced ? "print-traced" : "print");
  fs::copy_file(manual, dir / "RIBBONET.PRN");
  fs::path paper = dir / "paper.prn";
  std::vector<std::string> environment{"RIBBONET_LPT1=" + paper.string()};
  bench::PtyProgram program({program_path}, environment, dir.string());
  if (!program.first_screen(milliseconds(5000)).complete) return printing;
  bench::Answer viewer = program.press(F2, milliseconds(2000));
  if (!viewer.complete) return printing;

  pid_t tracer = -1;
  fs::path summary = dir / "strace.txt";
  if (traced) {
    tracer = fork();
    if (tracer == 0) {
      std::string pid = std::to_string(program.pid());
      int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) dup2(quiet, 2);
      execlp("strace", "strace", "-c", "-f", "-o", summary.c_str(), "-p", pid.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // Printing starts only once the tracer holds the program.
    for (int i = 0; i < 2000; ++i) {
      std::ifstream status("/proc/" + std::to_string(program.pid()) + "/status");
      std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
      std::size_t at = text.find("TracerPid:");
      if (at != std::string::npos && std::atol(text.c_str() + at + 10) != 0) break;
      usleep(1000);
    }
  }

  long calls_before = io_calls(program.pid());
  bench::Answer answer = program.press(F3, milliseconds(10000));
  printing.busy_ms += std::chrono::duration<double, std::milli>(answer.took).count();
  // The manual is on paper once the paper holds every byte before its end mark and the CR LF
  // that stands for the mark; until then the program waits at a sheet pause.
  long whole = 0;
  {
    std::ifstream text(manual, std::ios::binary);
    for (char c; text.get(c) && c != '\x7f';) ++whole;
    whole += 2;
  }
  auto paper_bytes = [&paper] {
    std::error_code error;
    auto size = fs::file_size(paper, error);
    return error ? 0L : static_cast<long>(size);
  };
  while (answer.complete && paper_bytes() < whole && printing.pauses < 100) {
    ++printing.pauses;
    answer = program.press("\r", milliseconds(10000));
    printing.busy_ms += std::chrono::duration<double, std::milli>(answer.took).count();
  }
  printing.read_write_calls = io_calls(program.pid()) - calls_before;
  if (traced && tracer > 0) {
    kill(tracer, SIGINT);
    int status = 0;
    waitpid(tracer, &status, 0);
    printing.all_calls = strace_total(summary);
  }
  printing.ran = answer.complete;
  printing.bytes = fs::exists(paper) ? static_cast<long>(fs::file_size(paper)) : 0;
  program.write_input("\x1b");
  program.await_quiet(milliseconds(2000));
  program.write_input(std::string(F9) + "y");
  program.finish(milliseconds(2000));
  fs::remove_all(dir);
  return printing;
}

// The text a terminal shows of some output, escape sequences left out.
std::string without_escapes(const std::string& output) {
  std::string text;
  std::size_t i = 0;
  while (i < output.size()) {
    char c = output[i++];
    if (c != '\x1b') {
      text += c;
      continue;
    }
    if (i >= output.size()) break;
    char kind = output[i++];
    if (kind == '[') {  // control sequence: parameters up to a final byte
      while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7e)) ++i;
      ++i;
    } else if (kind == ']') {  // operating system command: up to BEL or ESC backslash
      while (i < output.size() && output[i] != '\a' && output[i] != '\x1b') ++i;
      if (i < output.size()) i += output[i] == '\a' ? 1 : 2;
    } else if (kind == 'O' || kind == '(' || kind == ')') {
      ++i;
    }
  }
  return text;
}

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string paths = path;
  std::size_t start = 0;
  while (start <= paths.size()) {
    std::size_t end = paths.find(':', start);
    if (end == std::string::npos) end = paths.size();
    fs::path candidate = fs::path(paths.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

struct Options {
  std::string program;
  std::string manual;
  std::string out;
  int rounds = 5;
  std::size_t keys = 1000;
  bool smoke = false;
};

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--program")
      options.program = value();
    else if (a == "--manual")
      options.manual = value();
    else if (a == "--out")
      options.out = value();
    else if (a == "--rounds")
      options.rounds = std::atoi(value().c_str());
    else if (a == "--keys")
      options.keys = static_cast<std::size_t>(std::atol(value().c_str()));
    else if (a == "--smoke")
      options.smoke = true;
  }
  return options;
}

// The prose of the Line mode benchmark, repeated until it has `count` keys.
bench::KeyStream typed_text(std::size_t count) {
  bench::KeyStream prose = bench::line_mode_prose();
  bench::KeyStream text;
  while (text.size() < count) text.insert(text.end(), prose.begin(), prose.end());
  text.resize(count);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);
  if (options.program.empty()) {
    std::fprintf(stderr,
                 "usage: pty_bench --program RIBBONET.EXE [--manual RIBBONET.PRN] "
                 "[--rounds N] [--keys N] [--out FILE.json] [--smoke]\n");
    return 2;
  }
  if (options.smoke) {
    options.rounds = 1;
    options.keys = 20;
  }
  options.program = fs::absolute(options.program).string();
  bench::KeyStream text = typed_text(options.keys);

  std::vector<Subject> subjects{
      {"ribbonette", {options.program}, "", std::string(F9) + "y"},
      {"cat", {"sh", "-c", "stty raw -echo && exec cat"}, "", "\x04"},
  };
  bool have_vim = on_path("vim");
  if (have_vim)
    subjects.push_back({"vim", {"vim", "-u", "NONE", "-N"}, "i", "\x1b:q!\r"});
  else
    std::fprintf(stderr, "vim is not installed: its figures are left out\n");

  std::map<std::string, std::vector<Round>> rounds;
  std::map<std::string, std::string> screens;
  for (int r = 0; r < options.rounds; ++r) {
    for (const Subject& subject : subjects) {
      fs::path dir = fresh_directory(subject.name);
      std::vector<std::string> environment{"RIBBONET_LPT1=" + (dir / "paper.prn").string()};
      std::string* screen = r == 0 ? &screens[subject.name] : nullptr;
      rounds[subject.name].push_back(run_subject(subject, text, environment, dir, screen));
      fs::remove_all(dir);
    }
  }

  // What an ideal program would send for the same keys, from the program's own screen.
  std::vector<bench::ScreenChange> changes = bench::screen_changes_for(text);
  long ideal_cells = 0, ideal_bytes = 0;
  std::vector<double> ideal_letter_bytes;
  for (std::size_t k = 1; k < changes.size(); ++k) {
    ideal_cells += changes[k].cells;
    ideal_bytes += changes[k].bytes;
    if (std::isalpha(text[k - 1].ascii))
      ideal_letter_bytes.push_back(static_cast<double>(changes[k].bytes));
  }
  double keys = static_cast<double>(text.size());

  Printing printing, traced;
  if (!options.manual.empty() && fs::exists(options.manual)) {
    std::vector<double> busy;
    for (int r = 0; r < std::max(1, options.rounds); ++r) {
      printing = print_manual(options.program, options.manual, false);
      busy.push_back(printing.busy_ms);
    }
    printing.busy_ms = median(busy);
    if (on_path("strace")) traced = print_manual(options.program, options.manual, true);
  }

  // Start-up with LPT1 on a print queue beside LPT1 on a file: the queue's module is loaded
  // only at its first byte, so the two should cost the same.
  struct StartupKind {
    const char* name;
    std::string target;
    std::vector<double> ms, rss_kib;
  };
  fs::path startup_dir = fresh_directory("startup");
  StartupKind startups[] = {{"file", (startup_dir / "paper.prn").string(), {}, {}},
                            {"queue", "cups:bench", {}, {}},
                            {"raw_queue", "cups:bench?raw", {}, {}}};
  for (int r = 0; r < std::max(1, options.rounds); ++r) {
    for (StartupKind& kind : startups) {
      bench::PtyProgram program({options.program}, {"RIBBONET_LPT1=" + kind.target},
                                startup_dir.string());
      bench::Answer first = program.first_screen(milliseconds(5000));
      kind.ms.push_back(std::chrono::duration<double, std::milli>(first.took).count());
      kind.rss_kib.push_back(static_cast<double>(program.peak_resident_kib()));
      program.write_input(std::string(F9) + "y");
      program.finish(milliseconds(2000));
    }
  }
  fs::remove_all(startup_dir);

  int failures = 0;
  std::string json = "{\n  \"keys\": " + std::to_string(text.size()) +
                     ",\n  \"rounds\": " + std::to_string(options.rounds) + ",\n";
  json += "  \"ideal_cells_per_key\": " + std::to_string(double(ideal_cells) / keys) + ",\n";
  json += "  \"ideal_bytes_per_key\": " + std::to_string(double(ideal_bytes) / keys) + ",\n";
  json += "  \"ideal_median_letter_bytes\": " + std::to_string(median(ideal_letter_bytes)) + ",\n";
  json += "  \"subjects\": {\n";
  for (std::size_t s = 0; s < subjects.size(); ++s) {
    const std::vector<Round>& all = rounds[subjects[s].name];
    auto figure = [&](double Round::*field) {
      std::vector<double> values;
      for (const Round& round : all) values.push_back(round.*field);
      return std::to_string(median(values));
    };
    int incomplete = 0;
    for (const Round& round : all) incomplete += round.incomplete;
    if (incomplete) failures++;
    json += "    \"" + subjects[s].name + "\": {\"startup_ms\": " + figure(&Round::startup_ms) +
            ", \"bytes_per_key\": " + figure(&Round::bytes_per_key) +
            ", \"median_letter_bytes\": " + figure(&Round::median_letter_bytes) +
            ", \"latency_median_us\": " + figure(&Round::latency_median_us) +
            ", \"latency_p99_us\": " + figure(&Round::latency_p99_us) +
            ", \"cpu_per_key_us\": " + figure(&Round::cpu_per_key_us) +
            ", \"peak_rss_kib\": " + figure(&Round::peak_rss_kib) +
            ", \"incomplete_answers\": " + std::to_string(incomplete) + "}" +
            (s + 1 < subjects.size() ? ",\n" : "\n");
  }
  json += "  },\n  \"printing\": {\"ran\": " + std::string(printing.ran ? "true" : "false") +
          ", \"bytes\": " + std::to_string(printing.bytes) +
          ", \"busy_ms\": " + std::to_string(printing.busy_ms) +
          ", \"pauses\": " + std::to_string(printing.pauses) +
          ", \"read_write_calls\": " + std::to_string(printing.read_write_calls) +
          ", \"all_calls\": " + std::to_string(traced.all_calls) + "},\n";
  json += "  \"startup\": {";
  for (const StartupKind& kind : startups)
    json += std::string(&kind == startups ? "" : ", ") + "\"" + kind.name +
            "_ms\": " + std::to_string(median(kind.ms)) + ", \"" + kind.name +
            "_rss_kib\": " + std::to_string(median(kind.rss_kib));
  json += "}\n}\n";
  if (options.out.empty())
    std::fputs(json.c_str(), stdout);
  else
    std::ofstream(options.out) << json;

  if (options.smoke) {
    // Each subject answered every key, and every typed character reached the terminal in the
    // order typed (a program that updates the screen by cells sends other text in between).
    std::string typed;
    for (const platform::Keystroke& key : text) typed += char(key.ascii);
    for (const Subject& subject : subjects) {
      const Round& round = rounds[subject.name][0];
      if (subject.name == "ribbonette" && round.ended_before_screen) {
        std::printf("%-12s failed: the program ended before its first screen\n",
                    subject.name.c_str());
        return 1;
      }
      std::string shown = without_escapes(screens[subject.name]);
      std::size_t at = 0;
      for (char c : typed) {
        if (c == ' ') continue;
        at = shown.find(c, at);
        if (at == std::string::npos) break;
        ++at;
      }
      bool ok = round.incomplete == 0 && at != std::string::npos;
      std::printf("%-12s %s\n", subject.name.c_str(), ok ? "ok" : "FAILED");
      if (!ok) failures++;
    }
  }
  return failures == 0 ? 0 : 1;
}
