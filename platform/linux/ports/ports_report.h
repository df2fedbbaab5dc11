// `ribbonette --ports`: each port, its target, who named it, and whether it would print now.
#pragma once

#include <cstdio>

namespace platform {

// One line for each of LPT1, LPT2, LPT3, COM1, COM2 and PRN (the same as LPT1), as the
// program would set its ports up now (the ports files already loaded): "LPT1  cups:office
// (~/.config/ribbonette/ports, line 2)  ready". Needs no terminal.
void print_ports_report(std::FILE* out);

}  // namespace platform
