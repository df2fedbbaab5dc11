// Dispatch of the typing screen's keys, as one table.
#include "app/key_dispatch.h"

#include "app/main_loop.h"
#include "app/program_state.h"
#include "instructions/help_screen.h"
#include "instructions/instructions_viewer.h"
#include "platform/scan_codes.h"
#include "printer/page_feed.h"
#include "settings/margins_dialog.h"
#include "settings/printer_dialog.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/mode_switch.h"

// clang-format off
const KeyBinding typing_keys[16] = {
    {scan::SHIFT_TAB, tab_back},
    {scan::LEFT,      cursor_left},
    {scan::RIGHT,     cursor_right},
    {scan::INS,       toggle_insert},
    {scan::DEL,       delete_char},
    {scan::F1,        show_help_screen},
    {scan::F2,        open_instructions},
    {scan::F3,        change_mode},
    {scan::F4,        margins_dialog},
    {scan::F5,        set_tab},
    {scan::F6,        clear_tab},
    {scan::F7,        printer_dialog},
    {scan::F8,        page_feed},
    {scan::F9,        exit_dialog},
    {scan::HOME,      cursor_home},
    {scan::END,       cursor_end},
};
// clang-format on

KeyOperation operation_for(std::uint8_t scan) {
  for (const KeyBinding& binding : typing_keys)
    if (binding.scan == scan) return binding.operation;
  return nullptr;
}

void route_character(std::uint8_t character) {
  if (state.insert_on == 0 && state.column <= last_text_column())
    overtype_char(character);
  else if (state.column > state.right_margin)
    wrap_char(character);
  else if (state.insert_on == 1)
    insert_char(character);
  else
    append_char(character);
}
