// A program run in a pseudo-terminal of 80x25, driven one key at a time, with what the kernel
// tells about it: whether it waits for input, the CPU time it used and its peak memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct Answer {
  std::string output;      // everything the program wrote, until it waited again
  Clock::duration took{};  // from the key (or the start) until it waited again
  bool complete = false;   // false when the wait ran out
};

class PtyProgram {
 public:
  // Starts argv[0] with TERM=xterm-256color, the extra "NAME=value" entries and the working
  // directory (empty for this one), and returns at once; `started` is the moment of the fork.
  PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& directory);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads what the program writes until it has read all input given and waits for more.
  Answer await_quiet(std::chrono::milliseconds limit);
  // The first screen: from the fork until the program first waits for input.
  Answer first_screen(std::chrono::milliseconds limit) {
    return await_quiet_from(started, limit, -1);
  }
  // Writes one key's bytes and reads the answer.
  Answer press(const std::string& key, std::chrono::milliseconds limit);
  void write_input(const std::string& bytes);

  long cpu_nanoseconds() const;    // on-CPU time so far
  long peak_resident_kib() const;  // high-water mark of the resident set
  pid_t pid() const { return pid_; }
  bool running();
  // Waits up to `limit` for the process to end; kills it when it does not. The exit status.
  int finish(std::chrono::milliseconds limit);

  Clock::time_point started;

 private:
  Answer await_quiet_from(Clock::time_point from, std::chrono::milliseconds limit,
                          long scheduled_before);
  long times_scheduled() const;  // how often the kernel has put the program on a CPU
  bool waits_for_input() const;
  void drain(std::string& into);

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // kept open to see how much input the program has not read yet
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace bench
