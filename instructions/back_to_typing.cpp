// Leaving a full screen of the manual: the typing screen comes back as it was left. Typing
// goes on inserting when insert mode was on, so its indicator and block cursor come back too.
#include "instructions/back_to_typing.h"

#include "app/program_state.h"
#include "console/console_services.h"
#include "console/screen_items.h"
#include "typing/typing_screen.h"

void back_to_typing_screen() {
  redraw_typing_screen();
  if (state.typing.insert_on) {
    put_text(REVERSE, STATUS_ROW, 71, "Inserting");
    move_to_column(state.typing.column);
    insert_cursor();
  } else {
    normal_cursor();
  }
}
