// Where each port's bytes go: read from the environment once, or the usual Linux devices.
#pragma once

#include "platform/machine.h"

namespace platform {

// LPT1..LPT3 take slots 0..2, COM1 and COM2 slots 3 and 4.
inline constexpr int PORT_SLOTS = 5;
inline constexpr int PORT_PATH_SIZE = 4096;

// Where one port's bytes go, read once at start.
struct PortTarget {
  char path[PORT_PATH_SIZE];  // the device or file; empty when the named path was too long
  bool from_environment;      // named by RIBBONET_LPTn / RIBBONET_COMn (created when missing)
  bool status_trusted;        // the printer's status lines are believed (a setting turns it off)
};

// The slot of a port, or -1 for a port that does not exist.
int port_slot(PortKind kind, int number);
// "LPT1" .. "LPT3", "COM1", "COM2" for slots 0..4.
const char* port_name(int slot);

// The parallel port's default device: the first of /dev/lpN and /dev/usb/lpN that exists,
// else /dev/lpN.
const char* default_parallel_path(int number, bool (*exists)(const char* path));

// Reads RIBBONET_<port> and RIBBONET_<port>_STATUS for one slot.
PortTarget resolve_target(int slot);

}  // namespace platform
