// The screens of printer trouble, and the screen shown while the manual prints.
#pragma once

#include "printer/print_char.h"

namespace ribbonet {

// Why printing stopped: the printer refused a character, or the user typed ESC while the manual
// printed.
enum class PrintStop { PrinterFault, Interrupted };

// The screen that asks for F10 or ESC, then the screen the print came from.
void printer_not_ready(PrintStop why, PrintSource from);
void draw_print_screen();
// The typing screen lies above the printer: it hands down how it comes back after printer
// trouble while typing, once at start.
void set_typing_screen_return(void (*return_to_typing)());

}  // namespace ribbonet
