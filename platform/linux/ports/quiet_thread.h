// Threads beside the key loop that take no signals: the signals stay with the program's own
// thread, which acts on them. Only the deaths a thread brings on itself (a fault, an abort)
// stay open to it, so that their handler gives the terminal back before the process dies.
#pragma once

#include <pthread.h>

#include <csignal>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

// Starts `work` on `thread` with every signal blocked but SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT, the caller's own mask put back after;
// false when no thread can be started.
template <class Work>
bool start_quiet_thread(std::thread& thread, Work&& work) {
  sigset_t all, before;
  sigfillset(&all);
  for (int death : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, death);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  bool started = true;
  try {
    thread = std::thread(std::forward<Work>(work));
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

}  // namespace platform
