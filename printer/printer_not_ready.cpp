// The PRINTER NOT READY screen, the interruption screen, and the screen shown while the
// manual prints.
#include "printer/printer_not_ready.h"

#include <cstring>

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"

namespace ribbonet {

namespace {

const ScreenItem not_ready_table[] = {
    {8, 35, NORMAL, "PROBLEM"},
    {9, 35, NORMAL, "-------"},
    {11, 30, NORMAL, "PRINTER NOT READY"},
    {14, 25, NORMAL, "Press F10 to Resume Printing"},
    {16, 15, NORMAL, "or Press ESC to Return to the Instruction Screen"},
};

const ScreenItem print_screen_table[] = {
    {8, 19, NORMAL, "Printing Instructions For THE RIBBONETTE"},
    {10, 26, NORMAL, "Press ESC to Halt Printing"},
};

// The interruption screen shows only the last items, raised by two rows for each one left out.
constexpr int INTERRUPTION_SKIPPED = 3;

// Why the port refused, centred on the blank row under "PRINTER NOT READY", a column kept
// free at either edge.
constexpr int REASON_ROW = 12;
constexpr int REASON_ROOM = platform::SCREEN_COLUMNS - 2;

const ScreenItemTable not_ready_items = make_table(not_ready_table);
const ScreenItemTable print_screen_items = make_table(print_screen_table);

void (*typing_screen_return)() = nullptr;

// The machine's words for the refusal, when it has any.
void draw_refusal_reason() {
  char reason[REASON_ROOM + 1];
  const SelectedPort port = selected_port();
  if (!platform::machine().refusal_reason(port.kind, port.number, reason, sizeof reason)) return;
  reason[REASON_ROOM] = 0;
  const int length = static_cast<int>(std::strlen(reason));
  put_text(NORMAL, REASON_ROW, (platform::SCREEN_COLUMNS - length) / 2, reason);
}

}  // namespace

void set_typing_screen_return(void (*return_to_typing)()) {
  typing_screen_return = return_to_typing;
}

void draw_print_screen() {
  clear_screen();
  draw_table(print_screen_items);
}

void printer_not_ready(PrintStop why, PrintSource from) {
  beep();
  hide_cursor();
  clear_screen();
  if (why == PrintStop::PrinterFault) {
    draw_table(not_ready_items);
    draw_refusal_reason();
  } else {
    for (int i = INTERRUPTION_SKIPPED; i < not_ready_items.count; ++i) {
      const ScreenItem& item = not_ready_items.items[i];
      put_text(static_cast<std::uint8_t>(item.attribute), item.row - 2 * INTERRUPTION_SKIPPED,
               item.column, item.text);
    }
  }
  // Keys typed ahead, while the printer held the program, are read here in their order: an
  // ESC among them gives up, an F10 resumes, the others do nothing.
  for (;;) {
    Keystroke key = read_key();
    if (is_plain(key, ascii::ESC)) {
      give_up_printing();
      break;
    }
    if (is_extended(key, scan::F10)) break;
  }
  if (from == PrintSource::Typing) {
    if (typing_screen_return != nullptr) typing_screen_return();
    show_screen();
  } else if (!print_given_up()) {
    draw_print_screen();
    show_screen();
  }
}

}  // namespace ribbonet
