// `ribbonette --ports`: each port, its target, who named it, and whether it would print now.
#include "platform/linux/ports/ports_report.h"

#include <string>

#include "platform/linux/ports/default_queue.h"
#include "platform/linux/ports/port_probe.h"
#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/ports_file.h"

namespace platform {

namespace {

std::string source_text(const PortTarget& target, int slot) {
  switch (target.source) {
    case TargetSource::Default:
      return "default";
    case TargetSource::Environment:
      return std::string("environment: RIBBONET_") + port_name(slot);
    case TargetSource::UserFile:
      return std::string(loaded_user_ports_file().path) + ", line " +
             std::to_string(target.source_line);
    case TargetSource::SystemFile:
      return std::string(loaded_system_ports_file().path) + ", line " +
             std::to_string(target.source_line);
    case TargetSource::DefaultQueue:
      return "default: no printer device, the print server's default queue";
  }
  return "default";
}

void print_line(std::FILE* out, const char* name, const PortTarget& target,
                const std::string& source, PortTrouble trouble) {
  const char* shown = target.path[0] != '\0' ? target.path : "(too long to use)";
  if (trouble == PortTrouble::None)
    std::fprintf(out, "%-4s  %s  (%s)  code page %d  ready\n", name, shown, source.c_str(),
                 target.code_page);
  else
    std::fprintf(out, "%-4s  %s  (%s)  code page %d  not ready: %s\n", name, shown, source.c_str(),
                 target.code_page, trouble_text(trouble));
}

}  // namespace

void print_ports_report(std::FILE* out) {
  PortTarget first{};
  std::string first_source;
  PortTrouble first_trouble = PortTrouble::None;
  for (int slot = 0; slot < PORT_COUNT; ++slot) {
    PortTarget target = resolve_target(slot);
    // The default queue, once asked, is not asked again.
    PortTrouble trouble = PortTrouble::None;
    if (!ask_default_queue(slot, target, trouble)) trouble = probe_target(target, port_name(slot));
    const std::string source = source_text(target, slot);
    print_line(out, port_name(slot), target, source, trouble);
    if (slot == 0) {
      first = target;
      first_source = "as LPT1: " + source;
      first_trouble = trouble;
    }
  }
  print_line(out, "PRN", first, first_source, first_trouble);
}

}  // namespace platform
