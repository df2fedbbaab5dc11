// F8: finish the line as ENTER does, empty the history, and feed the page.
#include "typing/page_feed.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "platform/scan_codes.h"
#include "printer/print_char.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

void page_feed() {
  carriage_return();
  // Thirteen scrolls blank the twelve history rows and the typing row.
  for (int scroll = 0; scroll <= HISTORY_LINES; ++scroll)
    scroll_window_up(1, HISTORY_TOP_ROW, 0, TYPING_ROW, LAST_COLUMN, NORMAL);
  empty_history();
  redraw_line_from(state.margins.left_margin - 1 < 1 ? 1 : state.margins.left_margin - 1,
                   last_text_column());
  move_to_column(state.margins.left_margin);
  print_char(ascii::FORM_FEED, PrintSource::Typing);
  end_paper_line();
}

}  // namespace ribbonet
