// F7: the printer kind and the port.
#pragma once

void printer_dialog();
