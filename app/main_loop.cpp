// The main loop: one key at a time, each to the operation that owns it.
#include "app/main_loop.h"

#include "app/key_dispatch.h"
#include "base/program_state.h"
#include "console/console_services.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

void handle_key(Keystroke key) {
  if (KeyOperation operation = operation_for(key))
    operation();
  else if (key.scan == 0)
    route_character(key.ascii);
  else
    beep();
  move_to_column(state.typing.column);
}

void main_loop() {
  init_typing_screen();
  for (;;) handle_key(read_key());
}

}  // namespace ribbonet
