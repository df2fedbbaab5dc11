// Loading the queue module on demand and opening a queue port from it.
#include "platform/ports/queue_link.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/end_request.h"
#include "platform/own_executable.h"
#include "platform/ports/queue_module_file.h"
#include "platform/program_name.h"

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
// none does, the reason names them all.
OpenQueuePort load_module(std::string& reason, PortTrouble& trouble) {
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

}  // namespace

bool is_queue_target(const char* text) {
  std::string_view target = text;
  return target.starts_with("ipp://") || target.starts_with("ipps://") ||
         target.starts_with("cups:");
}

std::unique_ptr<QueueLink> open_queue_port(const char* target, const char* port_name) {
  std::string reason;
  PortTrouble trouble = PortTrouble::None;
  OpenQueuePort entry = load_module(reason, trouble);
  if (entry == nullptr) return std::make_unique<UnavailableQueue>(trouble, reason, port_name);
  return queue_port_from(entry, target, port_name);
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
