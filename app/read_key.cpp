// Every key of every screen is read here; the notice and a message go at the next key.
#include "app/main_loop.h"
#include "app/program_state.h"
#include "console/console_services.h"
#include "console/screen_items.h"

Keystroke read_key() {
  Keystroke key = read_keystroke();
  if (state.notice_shown) {
    state.notice_shown = false;
    clear_row(20, ' ');
  }
  if (state.message_row >= 0) {
    clear_row(state.message_row, ' ');
    state.message_row = -1;
  }
  return key;
}
