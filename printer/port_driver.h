// Offering characters to the selected port, and the screens of printer trouble.
#pragma once

#include <cstdint>

#include "console/screen_items.h"

namespace ribbonet {

extern const ScreenItemTable not_ready_items;
extern const ScreenItemTable print_screen_items;

int parallel_out(int port, std::uint8_t character);
int serial_out(int port, std::uint8_t character);
// Where a printed character comes from. Typed characters return to the typing screen after
// printer trouble; the manual goes back to its print screen, and ESC typed while it prints
// halts it.
enum class PrintSource { Typing, Manual };

int send_parallel(std::uint8_t character, PrintSource from);
int send_serial(std::uint8_t character, PrintSource from);
void draw_print_screen();
// The typing screen lies above the printer: it hands down how it comes back after printer
// trouble while typing, once at start.
void set_typing_screen_return(void (*return_to_typing)());
void printer_not_ready(int printer_fault, PrintSource from);

}  // namespace ribbonet
