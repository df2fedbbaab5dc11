// Painting one page of the manual: the contents, or a text page with its header and key bar.
#include "base/program_state.h"
#include "console/console_services.h"
#include "instructions/instruction_pages.h"

namespace ribbonet {

void draw_instruction_page() {
  clear_screen();
  if (state.dialogs.current_page == 0) {
    draw_table(contents_items);
    return;
  }
  const InstructionPage& page = *instruction_pages[state.dialogs.current_page - 1];
  int after_header = put_text(static_cast<std::uint8_t>(page_header_item.attribute),
                              page_header_item.row, page_header_item.column, page_header_item.text);
  put_text(NORMAL, page_header_item.row, after_header + 1, page.page_number_text);
  for (int k = 0; k < PAGE_TEXT_LINES; ++k) put_text(NORMAL, k + 2, 1, page.page_lines[k]);
  draw_table(state.dialogs.current_page == LAST_PAGE ? last_page_key_bar : page_key_bar);
}

}  // namespace ribbonet
