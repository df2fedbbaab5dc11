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
      return "default: no printer device";
  }
  return "default";
}

// The print server's default queue is shown by the name the server gives it.
std::string shown_target(const PortTarget& target, const std::string& queue_name) {
  // An empty path stands for a target that did not fit, so there is no text of it to show.
  if (target.path[0] == '\0') return "(too long to use)";
  // Without a name from the server the bare target is shown; with one, the name is appended to the
  // target's own text.
  if (std::string(target.path) != DEFAULT_QUEUE_TARGET || queue_name.empty()) return target.path;
  return target.path + queue_name + " (the print server's default queue)";
}

void print_line(std::FILE* out, const char* name, const std::string& shown,
                const std::string& source, int code_page, PortTrouble trouble, bool chosen) {
  // The mark is an empty string for the other ports, so both formats below can end with it
  // unconditionally.
  const char* mark = chosen ? CHOSEN_PORT_MARK : "";
  if (trouble == PortTrouble::None)
    std::fprintf(out, "%-4s  %s  (%s)  code page %d  ready%s\n", name, shown.c_str(),
                 source.c_str(), code_page, mark);
  else
    std::fprintf(out, "%-4s  %s  (%s)  code page %d  not ready: %s%s\n", name, shown.c_str(),
                 source.c_str(), code_page, trouble_text(trouble), mark);
}

}  // namespace

void print_ports_report(std::FILE* out, int chosen) {
  // LPT1's results are kept for the PRN line, which is printed after the loop without probing the
  // printer a second time.
  std::string first, first_source;
  int first_code_page = 437;
  PortTrouble first_trouble = PortTrouble::None;
  for (int slot = 0; slot < PORT_COUNT; ++slot) {
    PortTarget target = resolve_target(slot);
    // The default queue, once asked, is not asked again.
    PortTrouble trouble = PortTrouble::None;
    // Made afresh for each slot, so one port's queue name cannot show up on the next port's line.
    std::string queue_name;
    if (!ask_default_queue(slot, target, trouble, &queue_name))
      trouble = probe_target(target, port_name(slot), &queue_name);
    // Both texts are built only after the asking and probing, because shown_target needs the queue
    // name found there.
    const std::string source = source_text(target, slot);
    const std::string shown = shown_target(target, queue_name);
    print_line(out, port_name(slot), shown, source, target.code_page, trouble, chosen == slot);
    if (slot == 0) {
      first = shown;
      first_code_page = target.code_page;
      first_source = "as LPT1: " + source;
      first_trouble = trouble;
    }
  }
  // The loop's slots run from 0 to PORT_COUNT - 1, so a choice of PORT_COUNT (5) matches none of
  // them and marks this line alone.
  print_line(out, "PRN", first, first_source, first_code_page, first_trouble,
             chosen == PORT_COUNT);
}

}  // namespace platform
