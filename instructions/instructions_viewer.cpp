// F2: the instructions viewer. Its keys page through the manual, jump to a chapter or a page
// number, show its help screen and print the manual; ESC and F10 lead back to typing.
#include "instructions/instructions_viewer.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "instructions/instruction_pages.h"
#include "instructions/print_instructions.h"
#include "platform/scan_codes.h"
#include "printer/print_char.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

// Whether the viewer goes on after a key.
enum class ViewerStep : std::uint8_t { Stay, Leave };

// A chapter letter and the page it starts on.
struct ChapterPage {
  char letter;        // upper case; the lower-case letter leads to the same page
  std::int16_t page;  // 1..LAST_PAGE
};

constexpr ChapterPage chapter_pages[] = {
    {'A', 1}, {'B', 1}, {'C', 3}, {'D', 4}, {'E', 11}, {'F', 11},
};

// Paints the page named by state.dialogs.current_page (0..LAST_PAGE) on a cleared screen: the
// contents, or a text page with its header and key bar.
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
  for (int k = 0; k < PAGE_TEXT_LINES; ++k)
    put_text(NORMAL, PAGE_TEXT_ROW + k, PAGE_TEXT_COLUMN, page.page_lines[k]);
  draw_table(state.dialogs.current_page == LAST_PAGE ? last_page_key_bar : page_key_bar);
}

void show_page(int page) {
  state.dialogs.current_page = static_cast<std::int16_t>(page);
  draw_instruction_page();
}

// The viewer's own help screen; true when ESC leaves the viewer from it.
bool show_instructions_help() {
  clear_screen();
  draw_table(instructions_help_items);
  for (;;) {
    Keystroke key = read_key();
    if (is_plain(key, ascii::ESC)) return true;
    if (is_extended(key, scan::F10)) {
      draw_instruction_page();
      return false;
    }
    beep();
  }
}

ViewerStep viewer_help() {
  return show_instructions_help() ? ViewerStep::Leave : ViewerStep::Stay;
}

ViewerStep print_manual() {
  print_instructions();
  end_print_run();
  draw_instruction_page();
  return ViewerStep::Stay;
}

ViewerStep leave_viewer() {
  return ViewerStep::Leave;
}

ViewerStep contents_page() {
  show_page(0);
  return ViewerStep::Stay;
}

ViewerStep last_page() {
  show_page(LAST_PAGE);
  return ViewerStep::Stay;
}

ViewerStep previous_page() {
  if (state.dialogs.current_page > 0)
    show_page(state.dialogs.current_page - 1);
  else
    beep();
  return ViewerStep::Stay;
}

ViewerStep next_page() {
  if (state.dialogs.current_page < LAST_PAGE)
    show_page(state.dialogs.current_page + 1);
  else
    beep();
  return ViewerStep::Stay;
}

struct ViewerKey {
  std::uint8_t scan;
  ViewerStep (*operation)();
};

// The extended keys of the viewer; every other extended key beeps.
constexpr ViewerKey viewer_keys[] = {
    {scan::F1, viewer_help},     {scan::F3, print_manual}, {scan::F10, leave_viewer},
    {scan::HOME, contents_page}, {scan::END, last_page},   {scan::PGUP, previous_page},
    {scan::PGDN, next_page},
};

ViewerStep extended_key(std::uint8_t scan_code) {
  for (const ViewerKey& binding : viewer_keys)
    if (binding.scan == scan_code) return binding.operation();
  beep();
  return ViewerStep::Stay;
}

// The first digit has been typed. One digit and ENTER reach pages 1 to 9, two digits and
// ENTER pages 10 to 12; whatever breaks the entry is used up by it.
void page_number_entry(int first_digit) {
  Keystroke key = read_key();
  if (key.scan != 0) {
    beep();
  } else if (key.ascii >= '0' && key.ascii <= '9') {
    int page = 10 * first_digit + (key.ascii - '0');
    if (page > LAST_PAGE) {
      beep();
      return;
    }
    // Only ENTER completes a two-digit number; anything else drops it without a sound.
    if (is_plain(read_key(), ascii::ENTER)) show_page(page);
  } else if (key.ascii == ascii::ENTER) {
    show_page(first_digit);
  } else {
    beep();
  }
}

void chapter_entry(int page) {
  if (is_plain(read_key(), ascii::ENTER))
    show_page(page);
  else
    beep();
}

int chapter_page_of(std::uint8_t key) {
  char letter = static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
  for (const ChapterPage& chapter : chapter_pages)
    if (chapter.letter == letter) return chapter.page;
  return 0;
}

ViewerStep plain_key(std::uint8_t key) {
  if (key == ascii::ESC) return ViewerStep::Leave;
  if (key >= '1' && key <= '9')
    page_number_entry(key - '0');
  else if (int page = chapter_page_of(key); page != 0)
    chapter_entry(page);
  else
    beep();
  return ViewerStep::Stay;
}

}  // namespace

void open_instructions() {
  state.dialogs.current_page = 0;
  draw_instruction_page();
  hide_cursor();
  ViewerStep step = ViewerStep::Stay;
  while (step == ViewerStep::Stay) {
    Keystroke key = read_key();
    step = key.scan != 0 ? extended_key(key.scan) : plain_key(key.ascii);
  }
  return_to_typing_screen();
}

}  // namespace ribbonet
