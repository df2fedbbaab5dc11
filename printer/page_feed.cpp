// F8: finish the line as ENTER does, empty the history, and feed the page.
#include "printer/page_feed.h"

#include "app/program_state.h"
#include "console/console_services.h"
#include "platform/scan_codes.h"
#include "printer/print_char.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

// Ends the current line, then blanks every history slot and resets the slot order while scrolling
// the window, and finally redraws the line, returns to the left margin and sends the form feed.
void page_feed() {
  state.typing_output = 1;
  carriage_return();
  state.text_attribute = NORMAL;
  for (int slot = 0; slot < HISTORY_LINES; ++slot) {
    scroll_window_up(1, 3, 0, TYPING_ROW, 79);
    for (int i = 0; i < LINE_CELLS; ++i) state.history_lines[slot][i] = ' ';
    state.history_order[slot] = static_cast<int16>(slot);
  }
  scroll_window_up(1, 3, 0, TYPING_ROW, 79);
  // Starts one column before the margin, but never below 1.
  redraw_line_from(state.left_margin - 1 < 1 ? 1 : state.left_margin - 1, last_text_column());
  move_to_column(state.left_margin);
  print_char(ascii::FORM_FEED);
  state.head_column = 0;
}
