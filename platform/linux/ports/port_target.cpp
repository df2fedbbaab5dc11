// Where each port's bytes go: read once from the environment, the ports files, or the usual
// Linux devices.
#include "platform/linux/ports/port_target.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/linux/ports/port_code_page.h"
#include "platform/linux/ports/ports_file.h"
#include "platform/linux/ports/queue_link.h"

namespace platform {

namespace {

constexpr const char* PORT_NAMES[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};
static_assert(std::size(PORT_NAMES) == PORT_COUNT, "a name for every port");
// Kernel lp devices first: a USB printer shows up only as usb/lpN.
constexpr const char* LP_DEVICES[PARALLEL_PORTS] = {"/dev/lp0", "/dev/lp1", "/dev/lp2"};
constexpr const char* USB_LP_DEVICES[PARALLEL_PORTS] = {"/dev/usb/lp0", "/dev/usb/lp1",
                                                        "/dev/usb/lp2"};
constexpr const char* SERIAL_DEVICES[SERIAL_PORTS] = {"/dev/ttyS0", "/dev/ttyS1"};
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
  if (slot < PARALLEL_PORTS) return default_parallel_path(slot, path_exists);
  return SERIAL_DEVICES[slot - PARALLEL_PORTS];
}

constexpr const char SOCKET_SCHEME[] = "socket://";
constexpr std::size_t SOCKET_SCHEME_LENGTH = sizeof SOCKET_SCHEME - 1;

bool host_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == ':' || c == '%';
}

// The host between begin and end into `host`: an IPv6 zone may be written "%25eth0", as in a
// URI, or "%eth0". False for an empty host, one too long, or a character no host name or
// address has.
bool copy_host(const char* begin, const char* end, char (&host)[PORT_HOST_SIZE]) {
  int length = 0;
  for (const char* p = begin; p < end; ++p) {
    if (!host_character(*p)) return false;
    if (length + 1 >= PORT_HOST_SIZE) return false;
    host[length++] = *p;
    if (*p == '%' && end - p > 2 && p[1] == '2' && p[2] == '5') p += 2;
  }
  host[length] = '\0';
  return length > 0;
}

// 1 to 65535, written in digits.
bool copy_service(const char* begin, const char* end, char (&service)[PORT_SERVICE_SIZE]) {
  long number = 0;
  if (end - begin < 1 || end - begin >= PORT_SERVICE_SIZE) return false;
  for (const char* p = begin; p < end; ++p) {
    if (*p < '0' || *p > '9') return false;
    number = number * 10 + (*p - '0');
  }
  if (number < 1 || number > 65535) return false;
  std::snprintf(service, sizeof service, "%ld", number);
  return true;
}

// socket://HOST[:PORT], HOST a name, an IPv4 address or an IPv6 address in brackets (without
// them it cannot carry a port). A "/" may end it. Options after a "?", which print servers
// write into such addresses, are passed over: the waits here are the program's own.
bool parse_socket(const char* address, PortTarget& target) {
  const char* end = address + std::strcspn(address, "/?#");
  const char* rest = *end == '/' ? end + 1 : end;
  if (*rest != '\0' && *rest != '?') return false;
  const char* host_begin = address;
  const char* host_end = end;
  const char* port = nullptr;
  if (*address == '[') {
    const char* close = static_cast<const char*>(std::memchr(address, ']', end - address));
    if (close == nullptr) return false;
    host_begin = address + 1;
    host_end = close;
    if (close + 1 < end) {
      if (close[1] != ':') return false;
      port = close + 2;
    }
  } else {
    const char* colon = static_cast<const char*>(std::memchr(address, ':', end - address));
    if (colon != nullptr && std::memchr(colon + 1, ':', end - colon - 1) == nullptr) {
      host_end = colon;
      port = colon + 1;
    }
  }
  if (!copy_host(host_begin, host_end, target.host)) return false;
  if (port == nullptr || port == end) {
    std::strcpy(target.service, DEFAULT_SOCKET_PORT);
    return true;
  }
  return copy_service(port, end, target.service);
}

}  // namespace

const char* port_name(int slot) {
  return PORT_NAMES[slot];
}

const char* default_parallel_path(int number, bool (*exists)(const char* path)) {
  if (exists(LP_DEVICES[number])) return LP_DEVICES[number];
  if (exists(USB_LP_DEVICES[number])) return USB_LP_DEVICES[number];
  return LP_DEVICES[number];
}

void parse_target(const char* text, PortTarget& target) {
  target.kind = TargetKind::Unusable;
  target.path[0] = '\0';
  target.host[0] = '\0';
  target.service[0] = '\0';
  target.code_page = DEFAULT_CODE_PAGE;
  // A target that does not fit stays empty and unusable: cutting it short could print into
  // some other file.
  std::size_t length = std::strlen(text);
  if (length == 0 || length >= sizeof target.path) return;
  std::memcpy(target.path, text, length + 1);
  // A queue reads its code page itself, among its other settings.
  target.code_page = take_code_page(target.path, is_queue_target(target.path));
  if (target.path[0] == '\0') return;
  if (strncasecmp(target.path, SOCKET_SCHEME, SOCKET_SCHEME_LENGTH) == 0) {
    if (parse_socket(target.path + SOCKET_SCHEME_LENGTH, target)) target.kind = TargetKind::Socket;
    return;
  }
  target.kind = TargetKind::Path;
}

PortTarget resolve_target(int slot) {
  PortTarget target{};
  char name[32];
  const PortsFileEntry& user = loaded_user_ports_file().ports[slot];
  const PortsFileEntry& system = loaded_system_ports_file().ports[slot];
  std::snprintf(name, sizeof name, "RIBBONET_%s", port_name(slot));
  const char* named = environment(name);
  if (named != nullptr) {
    target.source = TargetSource::Environment;
  } else if (user.target_line != 0) {
    named = user.target;
    target.source = TargetSource::UserFile;
    target.source_line = user.target_line;
  } else if (system.target_line != 0) {
    named = system.target;
    target.source = TargetSource::SystemFile;
    target.source_line = system.target_line;
  }
  parse_target(named != nullptr ? named : default_path(slot), target);

  std::snprintf(name, sizeof name, "RIBBONET_%s_STATUS", port_name(slot));
  const char* status = environment(name);
  if (status != nullptr)
    target.status_trusted = std::strcmp(status, STATUS_IGNORED) != 0;
  else if (user.status != StatusSetting::Unset)
    target.status_trusted = user.status == StatusSetting::Trusted;
  else
    target.status_trusted = system.status != StatusSetting::Ignore;
  return target;
}

bool check_port_code_pages(char* error, std::size_t error_size) {
  for (int slot = 0; slot < PORT_COUNT; ++slot) {
    const PortTarget target = resolve_target(slot);
    CodePage page;
    char reason[256];
    if (port_code_page(target.code_page, page, reason, sizeof reason)) continue;
    switch (target.source) {
      case TargetSource::UserFile:
      case TargetSource::SystemFile: {
        const PortsFile& file = target.source == TargetSource::UserFile
                                    ? loaded_user_ports_file()
                                    : loaded_system_ports_file();
        std::snprintf(error, error_size, "%s, line %d: %s: %s", file.path, target.source_line,
                      port_name(slot), reason);
        break;
      }
      case TargetSource::Environment:
      case TargetSource::Default:
      case TargetSource::DefaultQueue:
        std::snprintf(error, error_size, "RIBBONET_%s: %s", port_name(slot), reason);
        break;
    }
    return false;
  }
  return true;
}

bool named_target(const PortTarget& target) {
  switch (target.source) {
    case TargetSource::Environment:
    case TargetSource::UserFile:
    case TargetSource::SystemFile:
      return true;
    case TargetSource::Default:
    case TargetSource::DefaultQueue:
      return false;
  }
  return false;
}

bool is_device_path(const char* path) {
  return std::strncmp(path, "/dev/", 5) == 0;
}

bool makes_missing_file(const PortTarget& target) {
  return named_target(target) && !is_device_path(target.path);
}

}  // namespace platform
