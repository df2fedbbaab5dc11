// The sheet to align forms by: the typewriter's own raster of 80 columns and 66 lines, as the
// bytes typed text would send.
#pragma once

#include <string>

namespace ribbonet {

inline constexpr int ALIGNMENT_COLUMNS = 80;
inline constexpr int ALIGNMENT_LINES = 66;

// Line 1 holds a '+' at column 1 and the column numbers 10, 20 ... 80, each ending at its
// column; lines 6, 12 ... 66 begin with their number; line 66 ends with a '+' at column 80.
// Each line ends with a carriage return and a line feed, the last with a carriage return and
// a form feed.
std::string alignment_sheet();

}  // namespace ribbonet
