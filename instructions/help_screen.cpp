// F1: a one-page summary of the function keys and the status line. F2 leads on to the
// instructions, F10 and ESC back to typing.
#include "instructions/help_screen.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "instructions/instructions_viewer.h"
#include "platform/scan_codes.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

// Shows the one-page help and waits on it until a key leads away. The page is a table of items
// drawn once on a cleared screen; after that a loop reads keys, and a key without a use here beeps
// and leaves the page standing. The items share no cells, so their order is free. The tightest is
// the last: 23 characters from column 57 fill the row up to column 79.
const ScreenItem help_table[] = {
    {1, 30, NORMAL, "TYPING SCREEN HELP"},
    {3, 1, NORMAL, "FUNCTION KEYS:"},
    {5, 4, REVERSE, "F2"},
    {6, 4, REVERSE, "F3"},
    {7, 4, REVERSE, "F4"},
    {8, 4, REVERSE, "F5"},
    {9, 4, REVERSE, "F6"},
    {10, 4, REVERSE, "F7"},
    {11, 4, REVERSE, "F8"},
    {12, 4, REVERSE, "F9"},
    {5, 7, NORMAL, "Instructions"},
    {6, 7, NORMAL, "Change Mode"},
    {7, 7, NORMAL, "Change Margins"},
    {8, 7, NORMAL, "Set Tab"},
    {9, 7, NORMAL, "Clear Tab"},
    {10, 7, NORMAL, "Specify Printer"},
    {11, 7, NORMAL, "Page Feed"},
    {12, 7, NORMAL, "Exit to DOS"},
    {14, 1, NORMAL, "STATUS LINE:"},
    {16, 4, NORMAL, "Column:"},
    {17, 4, NORMAL, "Mode:"},
    {19, 4, NORMAL, "Spaces Remaining:"},
    {5, 25, NORMAL, "Displays The Ribbonette's detailed Instructions."},
    {6, 25, NORMAL, "Sets the typing mode to Character or Line mode."},
    {7, 25, NORMAL, "Sets and changes your Left and Right Margins."},
    {8, 25, NORMAL, "Sets a Tab at the current cursor position."},
    {9, 25, NORMAL, "Clears the Tab at the current cursor position."},
    {10, 25, NORMAL, "Specifies your printer and printer port."},
    {11, 25, NORMAL, "Advances the paper to the top of the next page."},
    {12, 25, NORMAL, "Exits The Ribbonette and returns you to DOS."},
    {16, 25, NORMAL, "Indicates the column the cursor is in."},
    {17, 25, NORMAL, "Shows whether the current typing mode is Character"},
    {18, 25, NORMAL, "or Line."},
    {19, 25, NORMAL, "Indicates how many spaces remain until the"},
    {20, 25, NORMAL, "Right Margin"},
    {23, 0, REVERSE, "F2"},
    {23, 3, NORMAL, "Instructions"},
    {23, 53, REVERSE, "F10"},
    {23, 57, NORMAL, "Return to Typing Screen"},
};

}  // namespace

// The extern declaration in the header gives this constant external linkage; a namespace-level
// const would otherwise be private to its source file.
const ScreenItemTable help_items = make_table(help_table);

void show_help_screen() {
  // The table writes only the cells of its own texts, so whatever stood between them has to go
  // first.
  clear_screen();
  hide_cursor();
  draw_table(help_items);
  for (;;) {
    Keystroke key = read_key();
    if (is_extended(key, scan::F2)) {
      // The instructions end on the typing screen themselves, never back here.
      open_instructions();
      // The typing screen is already back, so the loop must not read another key for a page that
      // is gone.
      return;
    }
    // F10 arrives as an extended key and ESC as a plain character, hence the two different tests.
    if (is_extended(key, scan::F10) || is_plain(key, ascii::ESC)) {
      return_to_typing_screen();
      return;
    }
    beep();
  }
}

}  // namespace ribbonet
