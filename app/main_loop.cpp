// The main loop: one key at a time, each to the operation that owns it.
#include "app/main_loop.h"

#include "app/key_dispatch.h"
#include "app/program_state.h"
#include "console/console_services.h"
#include "platform/scan_codes.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

void handle_key(std::uint8_t key) {
  if (state.last_scan_code == 0) {
    switch (key) {
      case ascii::ENTER:
        carriage_return();
        break;
      case ascii::BACKSPACE:
        backspace();
        break;
      case ascii::TAB:
        tab_forward();
        break;
      default:
        route_character(key);
        break;
    }
  } else if (KeyOperation operation = operation_for(state.last_scan_code)) {
    operation();
  } else {
    beep();
  }
  move_to_column(state.column);
}

void main_loop() {
  init_typing_screen();
  for (;;) handle_key(read_key());
}
