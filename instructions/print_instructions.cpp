// Printing the manual: the print file goes to the printer byte for byte, and after every
// sheet of 66 lines the program waits for the next sheet to be loaded.
#include "instructions/print_instructions.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "instructions/print_file_places.h"
#include "platform/scan_codes.h"
#include "printer/print_char.h"
#include "printer/printer_not_ready.h"

namespace ribbonet {

namespace {

const ScreenItem next_sheet_table[] = {
    {8, 18, NORMAL, "Press ENTER to continue printing next page"},
    {10, 26, NORMAL, "Press ESC to Halt Printing"},
};

const ScreenItem print_file_missing_table[] = {
    {8, 15, NORMAL, "File `RIBBONET.PRN' containing text for printing"},
    {10, 27, NORMAL, "INSTRUCTIONS not found."},
    {14, 16, NORMAL, "Press any key to return to Instruction display"},
};

const ScreenItemTable next_sheet_items = make_table(next_sheet_table);
const ScreenItemTable print_file_missing_items = make_table(print_file_missing_table);

void show_print_file_missing() {
  clear_screen();
  draw_table(print_file_missing_items);
  read_key();
}

// The sheet is full: wait until the next one is in (ENTER) or the user stops (ESC).
void wait_for_next_sheet() {
  clear_screen();
  beep();
  draw_table(next_sheet_items);
  for (;;) {
    Keystroke key = read_key();
    if (is_plain(key, ascii::ESC)) {
      give_up_printing();
      return;
    }
    if (is_plain(key, ascii::ENTER)) {
      draw_print_screen();
      return;
    }
    beep();
  }
}

// An ESC typed while the last bytes went out may still be within the terminal's escape delay
// here, where the next check would be a pause or the viewer: it interrupts all the same.
void interrupt_if_escape_typed() {
  settle_keys();
  if (drain_keys_for(ascii::ESC)) printer_not_ready(PrintStop::Interrupted, PrintSource::Manual);
}

void print_file_contents(PrintFileReader& file) {
  int printed_lines = 0;
  for (;;) {
    int byte = file.next_byte();
    if (byte < 0 || byte == END_OF_TEXT) {
      print_char(ascii::ENTER, PrintSource::Manual);
      if (print_char(ascii::LINE_FEED, PrintSource::Manual) == PrintOutcome::Sent)
        interrupt_if_escape_typed();
      return;
    }
    PrintOutcome outcome = print_char(static_cast<std::uint8_t>(byte), PrintSource::Manual);
    // A line feed that never reached the paper fills no sheet, and once printing has been
    // given up there is no next sheet to ask for.
    if (outcome == PrintOutcome::Sent && byte == ascii::LINE_FEED &&
        ++printed_lines == PRINT_PAGE_LINES) {
      printed_lines = 0;
      interrupt_if_escape_typed();  // the pause never takes it for its own answer
      if (!print_given_up()) wait_for_next_sheet();
    }
    if (print_given_up()) return;
  }
}

}  // namespace

void print_instructions() {
  draw_print_screen();
  PrintFileReader file;
  bool opened = open_print_file(file);
  begin_print_run();
  if (opened) {
    print_file_contents(file);
    file.close();
  } else {
    show_print_file_missing();
  }
  end_paper_line();
}

}  // namespace ribbonet
