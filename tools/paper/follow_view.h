// Following a printer stream as it grows, the sheet being printed redrawn live.
#pragma once

#include <string>

namespace paper {

// Follows a regular file, an existing FIFO, or a FIFO it makes when `path` does not exist.
// Returns the exit status.
int follow_stream(const std::string& path, bool verbose);

}  // namespace paper
