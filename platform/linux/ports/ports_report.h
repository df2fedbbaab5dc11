// `ribbonette --ports`: each port, its target, who named it, and whether it would print now.
#pragma once

#include <cstdio>

namespace platform {

// F7's mark at the end of the line of the port the program prints to.
inline constexpr const char* CHOSEN_PORT_MARK = "  <- F7's choice";

// One line for each of LPT1, LPT2, LPT3, COM1, COM2 and PRN (the same as LPT1), as the
// program would set its ports up now (the ports files already loaded): "LPT1  cups:office
// (~/.config/ribbonette/ports, line 2)  ready". The line `chosen` (0 LPT1 .. 4 COM2, 5 PRN:
// the order of F7's port codes) carries CHOSEN_PORT_MARK. Needs no terminal.
void print_ports_report(std::FILE* out, int chosen);

}  // namespace platform
