// The key loop and the way out.
#include "app/main_loop.h"

#include <cstdlib>

#include "app/key_dispatch.h"
#include "base/program_state.h"
#include "console/console_services.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"
#include "platform/machine.h"
#include "settings/save_settings.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

// The main loop: one key at a time, each to the operation that owns it.

void handle_key(Keystroke key) {
  if (KeyOperation operation = operation_for(key))
    operation();
  else if (key.scan == 0)
    route_character(key.ascii);
  else
    beep();
  move_to_column(state.typing.column);
}

void main_loop() {
  platform::machine().set_way_out(leave_program);
  load_user_settings();
  init_typing_screen();
  for (;;) handle_key(read_key());
}

// F9: the question before leaving, and the way out of the program.

namespace {

constexpr int EXIT_QUESTION_ROW = 21;

[[noreturn]] void exit_program() {
  normal_cursor();
  clear_screen();
  set_cursor(0, 0);
  platform::machine().end_process(0);
  std::abort();  // the machine never comes back from the end of the process
}

}  // namespace

void leave_program() {
  if (last_text_column() >= state.margins.left_margin) print_line();
  exit_program();
}

void exit_dialog() {
  clear_rows(STATUS_ROW + 1, LAST_ROW);  // the question leaves the status line standing
  put_text(NORMAL, EXIT_QUESTION_ROW, 29, "EXIT TO DOS (Y/N)? ");
  Keystroke key = read_key();
  if (is_plain(key, 'y') || is_plain(key, 'Y')) leave_program();
  clear_row(EXIT_QUESTION_ROW, ' ');
  draw_typing_labels();
}

}  // namespace ribbonet
