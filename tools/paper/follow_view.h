// Following a printer stream as it grows, the sheet being printed redrawn live.
#pragma once

#include <string>

#include "platform/code_page.h"

namespace paper {

// Follows a regular file, an existing FIFO, or a FIFO it makes when `path` does not exist.
// The bytes are shown through `page`. Returns the exit status.
int follow_stream(const std::string& path, bool verbose, const platform::CodePage& page);

}  // namespace paper
