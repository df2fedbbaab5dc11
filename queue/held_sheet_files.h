// Keeping a sheet that could not be printed: a PDF file the user can print later.
#pragma once

#include <string>
#include <string_view>

namespace queue {

// Writes the PDF as RIBBONET-<port>-sheet-N.pdf, N the first number not taken, in the current
// folder, else in $TMPDIR, else in /tmp; readable and writable by the user alone. The file's
// full path in `path`; false when none of them would take it.
bool keep_held_sheet(std::string_view pdf, const char* port_name, std::string& path);

}  // namespace queue
