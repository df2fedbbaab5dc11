// F7: the printer and port dialog: the printer letter, then the PRINT TO: field.
#include "settings/printer_dialog.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "platform/scan_codes.h"
#include "settings/port_entry.h"
#include "settings/save_settings.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

const ScreenItem printer_dialog_table[] = {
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

constexpr int LETTER_ROW = 18;

// A settings byte that is no port code (a damaged file) shows as the first port, as it prints.
const char* current_port_name() {
  int row = settings_block.port_code - '0';
  return port_table[row >= 0 && row <= 5 ? row : 0].name;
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
    put_text(NORMAL, 23, 42, current_port_name());
    write_letter(letter_column);
    char letter_to_restore = state.printer.printer_type;
    std::uint8_t key = ask_printer_letter(letter_column);
    write_letter(letter_column);
    int ended = key == ascii::ESC ? PORT_ENTRY_ESCAPED : port_entry();
    switch (ended) {
      case PORT_ACCEPTED:
        return true;
      case PORT_ENTRY_BACK:
        continue;
      default:
        state.printer.printer_type = letter_to_restore;
        return false;
    }
  }
}

}  // namespace

const ScreenItemTable printer_dialog_items = make_table(printer_dialog_table);

void printer_dialog() {
  clear_rows(18, 24);
  draw_items(printer_dialog_items.items + 1, printer_dialog_items.count - 1);
  int after_question = put_text(REVERSE, 18, 18, printer_dialog_items.items[0].text);
  if (ask_printer_and_port(after_question + 1)) save_settings();
  clear_rows(18, 24);
  redraw_typing_screen();
}

}  // namespace ribbonet
