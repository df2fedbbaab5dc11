// F7: the printer kind and the port.
#pragma once

namespace ribbonet {

void printer_dialog();

}  // namespace ribbonet
