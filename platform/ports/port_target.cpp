// Where each port's bytes go: read from the environment once, or the usual Linux devices.
#include "platform/ports/port_target.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr const char* PORT_NAMES[PORT_SLOTS] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};
// Kernel lp devices first: a USB printer shows up only as usb/lpN.
constexpr const char* LP_DEVICES[3] = {"/dev/lp0", "/dev/lp1", "/dev/lp2"};
constexpr const char* USB_LP_DEVICES[3] = {"/dev/usb/lp0", "/dev/usb/lp1", "/dev/usb/lp2"};
constexpr const char* SERIAL_DEVICES[2] = {"/dev/ttyS0", "/dev/ttyS1"};
// The one value of RIBBONET_<port>_STATUS that stops the status test for that port.
constexpr const char* STATUS_IGNORED = "ignore";

bool path_exists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0;
}

// An empty variable counts as unset, as the shell's ${VAR:-} does.
const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

const char* default_path(int slot) {
  if (slot < 3) return default_parallel_path(slot, path_exists);
  return SERIAL_DEVICES[slot - 3];
}

}  // namespace

int port_slot(PortKind kind, int number) {
  switch (kind) {
    case PortKind::Parallel:
      return number >= 0 && number < 3 ? number : -1;
    case PortKind::Serial:
      return number >= 0 && number < 2 ? 3 + number : -1;
  }
  return -1;
}

const char* port_name(int slot) {
  return PORT_NAMES[slot];
}

const char* default_parallel_path(int number, bool (*exists)(const char* path)) {
  if (exists(LP_DEVICES[number])) return LP_DEVICES[number];
  if (exists(USB_LP_DEVICES[number])) return USB_LP_DEVICES[number];
  return LP_DEVICES[number];
}

PortTarget resolve_target(int slot) {
  PortTarget target{};
  char name[32];
  std::snprintf(name, sizeof name, "RIBBONET_%s", port_name(slot));
  const char* named = environment(name);
  target.from_environment = named != nullptr;
  const char* path = named != nullptr ? named : default_path(slot);
  // A path that does not fit stays empty and so can never be opened: cutting it short
  // could print into some other file.
  if (std::strlen(path) < sizeof target.path) std::strcpy(target.path, path);

  std::snprintf(name, sizeof name, "RIBBONET_%s_STATUS", port_name(slot));
  const char* status = environment(name);
  target.status_trusted = status == nullptr || std::strcmp(status, STATUS_IGNORED) != 0;
  return target;
}

}  // namespace platform
