// Loading the queue module on demand and opening a queue port from it.
#include "platform/linux/ports/queue_link.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/end_request.h"
#include "platform/linux/ports/queue_module_file.h"
#include "platform/linux/ports/quiet_thread.h"
#include "platform/linux/system/own_executable.h"
#include "platform/linux/system/program_name.h"

namespace platform {

namespace {

// A queue port whose module could not be loaded, or gave no port: nothing can be printed
// through it.
class UnavailableQueue final : public QueueLink {
 public:
  UnavailableQueue(PortTrouble trouble, std::string reason, const char* port_name)
      : trouble_(trouble), reason_(std::move(reason)), port_name_(port_name) {}
  PortAnswer offer(std::uint8_t) override { return PortAnswer::Refused; }
  PortTrouble check_now() override { return trouble_; }
  PortTrouble last_trouble() const override { return trouble_; }
  void follow_end_request(const volatile std::sig_atomic_t*) override {}
  void finish_sheets() override {
    if (reason_.empty()) return;
    std::fprintf(stderr, "%s: %s: no print queue could be used: %s\n", program_name(),
                 port_name_.c_str(), reason_.c_str());
    reason_.clear();
  }

 private:
  PortTrouble trouble_;
  std::string reason_;
  std::string port_name_;
};

// `name` in `folder`. Appended piece by piece: GCC 12, optimising across files, takes the
// concatenation of literals for an overflowing copy.
std::string path_in(std::string folder, const char* name) {
  folder += '/';
  folder += name;
  return folder;
}

// The module, loaded once. Of the places looked in, the first that holds a file is used; when
// none does, the reason names them all. Each queue port's loader thread may ask: one at a time.
OpenQueuePort load_module(std::string& reason, PortTrouble& trouble) {
  static std::mutex loading;
  std::lock_guard lock(loading);
  static OpenQueuePort entry = nullptr;
  static std::string failure;
  static PortTrouble failure_trouble = PortTrouble::None;
  if (entry != nullptr || !failure.empty()) {
    reason = failure;
    trouble = failure_trouble;
    return entry;
  }
  // Beside the program (a build), where an install put it relative to the program (so an
  // installed tree that was moved or unpacked elsewhere finds it), then where it was installed.
  char folder[PATH_BYTES];
  program_folder(folder, sizeof folder);  // empty when the kernel does not say
  const std::string candidates[] = {
      path_in(folder, QUEUE_MODULE_FILE),
      path_in(path_in(folder, RIBBONET_QUEUE_FROM_PROGRAM), QUEUE_MODULE_FILE),
      path_in(RIBBONET_QUEUE_MODULE_DIR, QUEUE_MODULE_FILE)};
  std::string missing;
  for (const std::string& candidate : candidates) {
    entry = load_queue_module(candidate, failure, failure_trouble);
    if (entry != nullptr) return entry;
    if (failure_trouble != PortTrouble::ModuleMissing) break;
    missing += missing.empty() ? "" : ", ";
    missing += candidate;
  }
  if (failure_trouble == PortTrouble::ModuleMissing) {
    failure = QUEUE_MODULE_FILE;
    failure += " is not installed (looked for ";
    failure += missing;
    failure += ")";
  }
  reason = failure;
  trouble = failure_trouble;
  return nullptr;
}

// The queue port itself, from the module, else one that refuses every byte and says why.
std::unique_ptr<QueueLink> load_queue_port(const char* target, const char* port_name) {
  std::string reason;
  PortTrouble trouble = PortTrouble::None;
  OpenQueuePort entry = load_module(reason, trouble);
  if (entry == nullptr) return std::make_unique<UnavailableQueue>(trouble, reason, port_name);
  return queue_port_from(entry, target, port_name);
}

// A queue port whose module (and with it the print client and the drawing libraries) is loaded
// only when the port is first used: at the first byte it must take, or when asked whether the
// queue would take a job. A thread of its own, started with the program and idle until then,
// does the loading, so the key loop allocates nothing for it.
class LazyQueue final : public QueueLink {
 public:
  LazyQueue(const char* target, const char* port_name) : target_(target), port_name_(port_name) {
    if (!start_quiet_thread(loader_, [this] { load_when_wanted(); })) loader_failed_ = true;
  }
  ~LazyQueue() override { stop_loader(); }
  LazyQueue(const LazyQueue&) = delete;
  LazyQueue& operator=(const LazyQueue&) = delete;

  PortAnswer offer(std::uint8_t byte) override { return port().offer(byte); }
  PortTrouble check_now() override { return port().check_now(); }
  PortTrouble last_trouble() const override {
    return loaded_ ? port_->last_trouble() : PortTrouble::None;
  }
  bool queue_name(char* name, int size) const override {
    return loaded_ && port_->queue_name(name, size);
  }
  bool local_server(char* name, int size) const override {
    return loaded_ && port_->local_server(name, size);
  }
  // The port from the module follows the program's own request to end (queue_port_from).
  void follow_end_request(const volatile std::sig_atomic_t*) override {}
  // A port never used has nothing to finish, and its module is never loaded.
  void finish_sheets() override {
    stop_loader();
    if (port_) port_->finish_sheets();
  }

 private:
  QueueLink& port() {
    if (loaded_) return *port_;
    if (loader_failed_) {
      port_ = load_queue_port(target_.c_str(), port_name_.c_str());
    } else {
      std::unique_lock lock(mutex_);
      wanted_ = true;
      change_.notify_all();
      change_.wait(lock, [this] { return port_ != nullptr; });
    }
    loaded_ = true;
    return *port_;
  }

  void load_when_wanted() {
    std::unique_lock lock(mutex_);
    change_.wait(lock, [this] { return wanted_ || stopping_; });
    if (!wanted_) return;
    lock.unlock();
    std::unique_ptr<QueueLink> port = load_queue_port(target_.c_str(), port_name_.c_str());
    lock.lock();
    port_ = std::move(port);
    change_.notify_all();
  }

  void stop_loader() {
    if (!loader_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      change_.notify_all();
    }
    loader_.join();
  }

  std::string target_, port_name_;
  std::unique_ptr<QueueLink> port_;  // set once, by the loader (or here when it could not start)
  std::atomic<bool> loaded_{false};  // port_ is set and may be used without the mutex
  bool loader_failed_ = false;
  std::mutex mutex_;
  std::condition_variable change_;
  bool wanted_ = false, stopping_ = false;
  std::thread loader_;
};

}  // namespace

bool is_queue_target(const char* text) {
  std::string_view target = text;
  return target.starts_with("ipp://") || target.starts_with("ipps://") ||
         target.starts_with("cups:");
}

std::unique_ptr<QueueLink> open_queue_port(const char* target, const char* port_name) {
  return std::make_unique<LazyQueue>(target, port_name);
}

std::unique_ptr<QueueLink> queue_port_from(OpenQueuePort entry, const char* target,
                                           const char* port_name) {
  std::unique_ptr<QueueLink> port(entry(target, port_name));
  if (port) {
    port->follow_end_request(&end_request_flag::number);
    return port;
  }
  return std::make_unique<UnavailableQueue>(
      PortTrouble::ModuleDamaged, std::string("the queue module gave no port for ") + target,
      port_name);
}

}  // namespace platform
