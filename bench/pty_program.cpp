// The pseudo-terminal harness. Whether the program waits for input is read from the kernel:
// it sleeps in a read, poll or select, and has read every byte written to it.
#include "bench/pty_program.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

// x86-64 system calls a program sleeps in while it waits for a key.
bool is_input_wait(long number) {
  switch (number) {
    case 0:    // read
    case 7:    // poll
    case 23:   // select
    case 232:  // epoll_wait
    case 270:  // pselect6
    case 271:  // ppoll
    case 281:  // epoll_pwait
    case 441:  // epoll_pwait2
      return true;
    default:
      return false;
  }
}

int pending_bytes(int fd) {
  int count = 0;
  if (ioctl(fd, FIONREAD, &count) != 0) return -1;
  return count;
}

std::string read_proc(pid_t pid, const char* name) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/%s", static_cast<int>(pid), name);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text;
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& argv,
                       const std::vector<std::string>& environment, const std::string& directory) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  started = Clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    close(slave_);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
    execvp(args[0], args.data());
    _exit(127);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (!reaped_) finish(std::chrono::milliseconds(0));
  close(master_);
  close(slave_);
}

bool PtyProgram::waits_for_input() const {
  if (pending_bytes(slave_) != 0) return false;
  // Asleep, not stopped: a traced program stands still in its calls without waiting in them.
  std::string stat = read_proc(pid_, "stat");
  std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= stat.size() || stat[name_end + 2] != 'S')
    return false;
  std::string call = read_proc(pid_, "syscall");
  if (call.empty() || call.compare(0, 7, "running") == 0) return false;
  char* end = nullptr;
  long number = std::strtol(call.c_str(), &end, 10);
  return end != call.c_str() && is_input_wait(number);
}

void PtyProgram::drain(std::string& into) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    into.append(buffer, static_cast<std::size_t>(n));
  }
}

Answer PtyProgram::await_quiet(std::chrono::milliseconds limit) {
  return await_quiet_from(Clock::now(), limit, -1);
}

long PtyProgram::times_scheduled() const {
  std::string text = read_proc(pid_, "schedstat");
  std::size_t last = text.rfind(' ');
  return last == std::string::npos ? -1 : std::strtol(text.c_str() + last + 1, nullptr, 10);
}

Answer PtyProgram::await_quiet_from(Clock::time_point from, std::chrono::milliseconds limit,
                                    long scheduled_before) {
  Answer answer;
  Clock::time_point deadline = from + limit;
  // A key written to the terminal reaches the program's input a moment later, so until the
  // program has been woken, its sleep is still the one from before the key.
  bool woken = scheduled_before < 0;
  for (;;) {
    drain(answer.output);
    if (!woken) woken = times_scheduled() > scheduled_before;
    if (woken && waits_for_input()) {
      Clock::time_point seen = Clock::now();
      drain(answer.output);
      // Still asleep with nothing left to read: the whole answer is in.
      if (pending_bytes(master_) == 0 && waits_for_input()) {
        answer.took = seen - from;
        answer.complete = true;
        return answer;
      }
    }
    if (!running() || Clock::now() > deadline) {
      drain(answer.output);
      answer.took = Clock::now() - from;
      return answer;
    }
  }
}

void PtyProgram::write_input(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

Answer PtyProgram::press(const std::string& key, std::chrono::milliseconds limit) {
  long scheduled = times_scheduled();
  Clock::time_point from = Clock::now();
  write_input(key);
  return await_quiet_from(from, limit, scheduled);
}

long PtyProgram::cpu_nanoseconds() const {
  std::string text = read_proc(pid_, "schedstat");
  return text.empty() ? -1 : std::strtol(text.c_str(), nullptr, 10);
}

long PtyProgram::peak_resident_kib() const {
  std::string text = read_proc(pid_, "status");
  std::size_t at = text.find("VmHWM:");
  return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + 6, nullptr, 10);
}

bool PtyProgram::running() {
  if (reaped_) return false;
  pid_t done = waitpid(pid_, &status_, WNOHANG);
  if (done == pid_) reaped_ = true;
  return !reaped_;
}

int PtyProgram::finish(std::chrono::milliseconds limit) {
  Clock::time_point deadline = Clock::now() + limit;
  std::string ignored;
  while (running() && Clock::now() < deadline) {
    drain(ignored);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
    return -1;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

}  // namespace bench
