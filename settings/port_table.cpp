// The port table and its matching.
#include "settings/port_table.h"

namespace ribbonet {

// The blank-filled and colon forms of a name select the same port code: "LPT2 " and "LPT2:" both
// give 1.
const PortEntry port_table[PORT_TABLE_ROWS] = {
    {0, "LPT1 "}, {1, "LPT2 "}, {2, "LPT3 "}, {3, "COM1 "}, {4, "COM2 "}, {5, "PRN  "},
    {0, "LPT1:"}, {1, "LPT2:"}, {2, "LPT3:"}, {3, "COM1:"}, {4, "COM2:"},
};

int match_port_name(const char* entry) {
  for (const PortEntry& row : port_table) {
    // Counting stops at the first difference, so a shorter entry is not read past its terminating
    // zero.
    int same = 0;
    while (same < PORT_NAME_LENGTH && row.name[same] == entry[same]) ++same;
    if (same == PORT_NAME_LENGTH) return row.port_code;
  }
  return -1;
}

}  // namespace ribbonet
