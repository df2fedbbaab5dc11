// F7: the printer and port dialog: the printer letter, then the PRINT TO: field.
#include "settings/printer_dialog.h"

#include <iterator>

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"
#include "platform/scan_codes.h"
#include "settings/port_entry.h"
#include "settings/save_settings.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

// The question about the printer comes first; its letter is asked for after it.
constexpr ScreenItem printer_dialog_table[] = {
    {18, 18, REVERSE, "Letter quality or dot matrix printer (L/D)?"},
    {19, 18, NORMAL, "What printer port do you want to print to?"},
    {20, 28, NORMAL, "LPT1"},
    {21, 28, NORMAL, "LPT2"},
    {22, 28, NORMAL, "LPT3"},
    {20, 45, NORMAL, "COM1"},
    {21, 45, NORMAL, "COM2"},
    {22, 45, NORMAL, "PRN"},
    {23, 32, REVERSE, "PRINT TO:"},
};

constexpr const ScreenItem& printer_question = printer_dialog_table[0];
constexpr int LETTER_ROW = printer_question.row;

// A damaged settings byte shows as the port it prints to.
const char* current_port_name() {
  return port_table[port_code_or_first(settings_block.port_code - '0')].name;
}

void write_letter(int column) {
  set_cursor(LETTER_ROW, column);
  write_cell(static_cast<std::uint8_t>(state.printer.printer_type), NORMAL);
}

// Waits at the letter; returns the key that leaves it (ENTER, TAB or ESC; a letter counts as
// ENTER).
std::uint8_t ask_printer_letter(int column) {
  for (;;) {
    set_cursor(LETTER_ROW, column);
    Keystroke key = read_key();
    if (is_extended(key, scan::F10)) return ascii::ENTER;
    if (key.scan == 0) {
      switch (key.ascii) {
        case ascii::ESC:
        case ascii::ENTER:
        case ascii::TAB:
          return key.ascii;
        case 'L':
        case 'l':
          state.printer.printer_type = LETTER_QUALITY;
          return ascii::ENTER;
        case 'D':
        case 'd':
          state.printer.printer_type = DOT_MATRIX;
          return ascii::ENTER;
        default:
          break;
      }
    }
    beep();
  }
}

// Runs the two questions; true when the dialog was accepted.
bool ask_printer_and_port(int letter_column) {
  for (;;) {
    put_text(NORMAL, PORT_ENTRY_ROW, PORT_ENTRY_COLUMN, current_port_name());
    write_letter(letter_column);
    char letter_to_restore = state.printer.printer_type;
    std::uint8_t key = ask_printer_letter(letter_column);
    write_letter(letter_column);
    PortEntryEnd ended = key == ascii::ESC ? PortEntryEnd::Escaped : port_entry();
    switch (ended) {
      case PortEntryEnd::Accepted:
        return true;
      case PortEntryEnd::Back:
        continue;
      case PortEntryEnd::Escaped:
        state.printer.printer_type = letter_to_restore;
        return false;
    }
  }
}

}  // namespace

void printer_dialog() {
  clear_rows(STATUS_ROW, LAST_ROW);  // the dialog takes the rows from the status line down
  draw_items(printer_dialog_table + 1, std::size(printer_dialog_table) - 1);
  int after_question =
      put_text(static_cast<std::uint8_t>(printer_question.attribute), printer_question.row,
               printer_question.column, printer_question.text);
  if (ask_printer_and_port(after_question + 1)) {
    save_settings();
    follow_typing_port();
  }
  redraw_typing_screen();
}

}  // namespace ribbonet
