// The port names the PRINT TO: field understands, and the port code each one selects.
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

// The port code whose name equals the first five characters of the entry, or -1.
int match_port_name(const char* entry);

}  // namespace ribbonet
