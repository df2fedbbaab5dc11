// The name the program was started by, for its messages on stderr.
#include "platform/linux/system/program_name.h"

#include <cerrno>

namespace platform {

const char* program_name() {
  // The C library keeps it from the command line, one copy for the program and its modules.
  const char* name = program_invocation_short_name;
  return name != nullptr && name[0] != '\0' ? name : "ribbonette";
}

}  // namespace platform
