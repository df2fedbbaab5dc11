// The PRINT TO: field of the printer dialog, and the port names it understands.
#pragma once

#include <cstdint>

namespace ribbonet {

inline constexpr int PORT_NAME_LENGTH = 5;

struct PortEntry {
  std::int16_t port_code;           // 0..5: LPT1, LPT2, LPT3, COM1, COM2, PRN
  char name[PORT_NAME_LENGTH + 1];  // exactly five characters, blank-filled
};

inline constexpr int PORT_TABLE_ROWS = 11;
// Searched in order; rows 0..5 also give the name shown for a port code.
extern const PortEntry port_table[PORT_TABLE_ROWS];

// What ended the entry.
inline constexpr int PORT_ACCEPTED = 0;
inline constexpr int PORT_ENTRY_ESCAPED = 27;
inline constexpr int PORT_ENTRY_BACK = 15;  // Shift-Tab, back to the printer letter

int port_entry();

}  // namespace ribbonet
