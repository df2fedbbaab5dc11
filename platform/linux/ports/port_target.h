// Where each port's bytes go: read once from the environment, the ports files, or the usual
// Linux devices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/code_page.h"
#include "platform/machine.h"

namespace platform {

inline constexpr int PORT_PATH_SIZE = 4096;
// Long enough for any host name (253 characters) and any IPv6 address with its zone.
inline constexpr int PORT_HOST_SIZE = 256;
inline constexpr int PORT_SERVICE_SIZE = 6;
// A network printer's raw port when the target names none.
inline constexpr const char* DEFAULT_SOCKET_PORT = "9100";

// What a target is; each kind is opened and written in its own way.
enum class TargetKind : std::uint8_t {
  Unusable,  // cannot be used as written (too long, a network address without a host ...)
  Path,      // a device, FIFO or file
  Socket,    // socket://HOST[:PORT], a network printer's raw TCP port
};

// Who named a port's target.
enum class TargetSource : std::uint8_t {
  Default,       // nobody: the usual device
  Environment,   // RIBBONET_LPTn / RIBBONET_COMn
  UserFile,      // the user's ports file
  SystemFile,    // the system's ports file
  DefaultQueue,  // nobody, and there is no printer device: the print server's default queue
};

// Where one port's bytes go, read once at start.
struct PortTarget {
  TargetKind kind;                  // decides which of the fields below mean something
  char path[PORT_PATH_SIZE];        // the target as written; empty when it was too long
  char host[PORT_HOST_SIZE];        // Socket: the host name or address, without brackets
  char service[PORT_SERVICE_SIZE];  // Socket: the TCP port, as digits
  TargetSource source;  // who named it; a missing file is made only for one that was named
  int source_line;      // the ports file's line that names it
  bool status_trusted;  // the printer's status lines are believed (a setting turns it off)
  int code_page = DEFAULT_CODE_PAGE;  // what its ?codepage= names; checked at start
};

// "LPT1" .. "LPT3", "COM1", "COM2" for slots 0..4.
const char* port_name(int slot);

// The parallel port's default device: the first of /dev/lpN and /dev/usb/lpN that exists,
// else /dev/lpN.
const char* default_parallel_path(int number, bool (*exists)(const char* path));

// What a target's text names: its kind, and for a network printer its host and port. Fills
// kind, path, host and service; a text that names no usable target is Unusable.
void parse_target(const char* text, PortTarget& target);

// Reads RIBBONET_<port> and RIBBONET_<port>_STATUS for one slot, else what the user's ports
// file says, else the system's, else the port's usual device.
PortTarget resolve_target(int slot);

// The target was named by the environment or a ports file.
bool named_target(const PortTarget& target);

// The path lies under /dev, where only the system makes devices: a missing one is a printer
// that is not there, never a file to make.
bool is_device_path(const char* path);

// A missing file behind the target is made at its first byte: it was named, and lies
// outside /dev.
bool makes_missing_file(const PortTarget& target);

// Every port's code page can be built: false with the first that cannot, where it is named and
// why, in `error` (the program stops before its screen).
bool check_port_code_pages(char* error, std::size_t error_size);

}  // namespace platform
