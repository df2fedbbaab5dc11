// Loading the queue module on demand and opening a queue port from it.
#include "platform/ports/queue_link.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/own_executable.h"
#include "platform/program_name.h"

namespace platform {

namespace {

// A queue port whose module could not be loaded: nothing can be printed through it.
class UnavailableQueue final : public QueueLink {
 public:
  UnavailableQueue(std::string reason, const char* port_name)
      : reason_(std::move(reason)), port_name_(port_name) {}
  PortAnswer offer(std::uint8_t) override { return PortAnswer::Refused; }
  PortTrouble check_now() override { return PortTrouble::ModuleMissing; }
  PortTrouble last_trouble() const override { return PortTrouble::ModuleMissing; }
  void finish_sheets() override {
    if (reason_.empty()) return;
    std::fprintf(stderr, "%s: %s: no print queue could be used: %s\n", program_name(),
                 port_name_.c_str(), reason_.c_str());
    reason_.clear();
  }

 private:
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

// The module stays loaded to the end: its worker threads may outlive the ports.
OpenQueuePort load_module(std::string& reason) {
  static OpenQueuePort entry = nullptr;
  static std::string failure;
  if (entry != nullptr || !failure.empty()) {
    reason = failure;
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
  for (const std::string& candidate : candidates) {
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failure = dlerror();
      continue;
    }
    entry = reinterpret_cast<OpenQueuePort>(dlsym(module, QUEUE_MODULE_ENTRY));
    if (entry != nullptr) {
      failure.clear();
      return entry;
    }
    failure = candidate;
    failure += " has no queue ports";
  }
  reason = failure;
  return nullptr;
}

}  // namespace

bool is_queue_target(const char* text) {
  std::string_view target = text;
  return target.starts_with("ipp://") || target.starts_with("ipps://") ||
         target.starts_with("cups:");
}

std::unique_ptr<QueueLink> open_queue_port(const char* target, const char* port_name) {
  std::string reason;
  OpenQueuePort entry = load_module(reason);
  if (entry == nullptr) return std::make_unique<UnavailableQueue>(reason, port_name);
  return std::unique_ptr<QueueLink>(entry(target, port_name));
}

}  // namespace platform
