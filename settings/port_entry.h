// The PRINT TO: field of the printer dialog.
#pragma once

namespace ribbonet {

// What ended the entry.
inline constexpr int PORT_ACCEPTED = 0;
inline constexpr int PORT_ENTRY_ESCAPED = 27;
inline constexpr int PORT_ENTRY_BACK = 15;  // Shift-Tab, back to the printer letter

int port_entry();

}  // namespace ribbonet
