// Dispatch of the typing screen's keys, as one table.
#include "app/key_dispatch.h"

#include "app/main_loop.h"
#include "base/program_state.h"
#include "instructions/help_screen.h"
#include "instructions/instructions_viewer.h"
#include "platform/scan_codes.h"
#include "settings/margins_dialog.h"
#include "settings/printer_dialog.h"
#include "typing/editing_keys.h"
#include "typing/line_buffer.h"
#include "typing/mode_switch.h"

namespace ribbonet {

using platform::extended_key;
using platform::plain_key;

// clang-format off
const KeyBinding typing_keys[19] = {
    {plain_key(ascii::ENTER),     carriage_return},
    {plain_key(ascii::BACKSPACE), backspace},
    {plain_key(ascii::TAB),       tab_forward},
    {extended_key(scan::SHIFT_TAB), tab_back},
    {extended_key(scan::LEFT),    cursor_left},
    {extended_key(scan::RIGHT),   cursor_right},
    {extended_key(scan::INS),     toggle_insert},
    {extended_key(scan::DEL),     delete_char},
    {extended_key(scan::F1),      show_help_screen},
    {extended_key(scan::F2),      open_instructions},
    {extended_key(scan::F3),      change_mode},
    {extended_key(scan::F4),      margins_dialog},
    {extended_key(scan::F5),      set_tab},
    {extended_key(scan::F6),      clear_tab},
    {extended_key(scan::F7),      printer_dialog},
    {extended_key(scan::F8),      page_feed},
    {extended_key(scan::F9),      exit_dialog},
    {extended_key(scan::HOME),    cursor_home},
    {extended_key(scan::END),     cursor_end},
};
// clang-format on

KeyOperation operation_for(Keystroke key) {
  // Both halves must match, because one number can be an ASCII code in a plain key and a scan code
  // in an extended one; comparing a single half would run the wrong operation.
  for (const KeyBinding& binding : typing_keys)
    if (binding.key.ascii == key.ascii && binding.key.scan == key.scan) return binding.operation;
  // handle_key relies on this null: it then sends a key with scan code 0 to route_character and
  // beeps for the rest.
  return nullptr;
}

// The order of the tests decides. Overtyping comes first, so with insert off a character on
// existing text replaces it even past the right margin. The margin test precedes insert, so both
// modes wrap there: with the margin at 70, column 71 and text ending at 70, the character goes to
// wrap_char. Appending is left for insert off, beyond the text and within the margin.
void route_character(std::uint8_t character) {
  if (!state.typing.insert_on && state.typing.column <= last_text_column())
    overtype_char(character);
  else if (state.typing.column > state.margins.right_margin)
    wrap_char(character);
  else if (state.typing.insert_on)
    insert_char(character);
  else
    append_char(character);
}

}  // namespace ribbonet
