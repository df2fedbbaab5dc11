// The ports file: where each port's bytes go, kept in a file instead of set at every start.
// The user's file is $XDG_CONFIG_HOME/ribbonette/ports (~/.config/ribbonette/ports), the
// system's /etc/ribbonette/ports; lines such as "LPT1 = cups:office", "COM1 =
// socket://printer.lan" and "LPT1_STATUS = ignore", and "#" comments.
#pragma once

#include <cstddef>

#include "platform/linux/ports/port_target.h"
#include "platform/linux/system/own_executable.h"
#include "platform/machine.h"

namespace platform {

inline constexpr const char* SYSTEM_PORTS_FILE = "/etc/ribbonette/ports";

// What a ports file says about its ports' status lines.
enum class StatusSetting : std::uint8_t {
  Unset,    // the file says nothing
  Ignore,   // "ignore": the printer's status lines are not believed
  Trusted,  // "trust": they are (a user's file may undo the system's "ignore")
};

// One file's lines for one port; a line number of 0 means the file does not name it.
struct PortsFileEntry {
  char target[PORT_PATH_SIZE];  // the target as written
  int target_line;              // the line that names the target
  StatusSetting status;         // what its _STATUS line says
  int status_line;              // the _STATUS line
};

// One ports file as read at start.
struct PortsFile {
  char path[PATH_BYTES];             // where it lies; empty when there is none to read
  PortsFileEntry ports[PORT_COUNT];  // LPT1..LPT3, COM1, COM2
};

// Reads the file at `path` into `file`; a missing file names nothing. False when the file
// cannot be read or one of its lines cannot be understood: then `error` holds the file, the
// line number and what is wrong.
bool read_ports_file(const char* path, PortsFile& file, char* error, std::size_t error_size);

// The user's ports file: ribbonette/ports in the user's configuration folder
// (user_config_folder: $XDG_CONFIG_HOME, else ~/.config, of the running user's own home);
// empty when no folder is found. A file that is no regular file, is another user's (not
// root's) or that others may write is refused with the reason.
void user_ports_file_path(char* path, std::size_t size);

// Reads the user's and the system's ports files once, before the ports are made; the same
// with the files given (tests). False, with the message in `error`, for a line that cannot
// be read: the program stops before its screen.
bool load_ports_files(char* error, std::size_t error_size);
bool load_ports_files(const char* user_path, const char* system_path, char* error,
                      std::size_t error_size);

// The files as loaded: the user's, then the system's (their paths empty when not loaded).
const PortsFile& loaded_user_ports_file();
const PortsFile& loaded_system_ports_file();

}  // namespace platform
