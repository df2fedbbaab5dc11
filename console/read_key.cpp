// Every key of every screen is read here; the notice and a message go at the next key.
#include "console/read_key.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"

namespace ribbonet {

Keystroke read_key() {
  Keystroke key = read_keystroke();
  if (state.screen.notice_shown) {
    state.screen.notice_shown = false;
    clear_row(NOTICE_ROW, ' ');
  }
  if (state.screen.message_row >= 0) {
    clear_row(state.screen.message_row, ' ');
    state.screen.message_row = -1;
  }
  return key;
}

}  // namespace ribbonet
