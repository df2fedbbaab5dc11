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

// Where the field stands on the printer dialog.
inline constexpr int PORT_ENTRY_ROW = 23;
inline constexpr int PORT_ENTRY_COLUMN = 42;

// What ended the entry.
enum class PortEntryEnd : std::uint8_t {
  Accepted,  // a port was chosen and applied
  Escaped,   // ESC: the dialog is left without a change
  Back,      // Shift-Tab: back to the printer letter
};

PortEntryEnd port_entry();

}  // namespace ribbonet
