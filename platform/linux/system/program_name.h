// The name the program was started by, for its messages on stderr ("ribbonette: ...").
#pragma once

namespace platform {

// The last component of the command the program was started by ("ribbonette" for
// /usr/bin/ribbonette), the same in the program and in the modules it loads; "ribbonette"
// when it was started with no name at all.
const char* program_name();

}  // namespace platform
