// The message line: a centred text on a row, with a beep before it, there until the next key.
#include "console/message_line.h"

#include <iterator>

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"

namespace ribbonet {

namespace {

// At each message's MessageId.
constexpr const char* message_texts[] = {
    "Insert Not Valid In Character Mode",
    "Right Margin Must Be Greater Than Left Margin.  Please Reenter.",
    "Right Margin Can Not Exceed 80 Characters.  Please Reenter.",
    "Left Margin Must Be Greater Than Zero.  Please Reenter.",
    "Right Margin Limit.  Press ENTER or Change Margin.",
    "Couldn't make changes to file RIBBONET.EXE.  Press any key to continue: ",
    "Left Margin Can Not Exceed 79 Characters.",
    "Incorrect PRINT TO:.  Please Reenter.",
    "Right Margin Limit.  Delete Characters, Change Margin or Press ENTER.",
};

// The array takes its size from its initializers, so a missing or extra text stops the build;
// texts in the wrong order would still pass.
static_assert(std::size(message_texts) == static_cast<std::size_t>(MessageId::Count),
              "one text for every message");

}  // namespace

const char* message_text(MessageId id) {
  return message_texts[static_cast<int>(id)];
}

// The teletype writes change characters only, so each cell keeps its attribute. Without
// blank_rest, whatever stood right of the text stays.
void show_message(MessageId id, bool blank_rest, int row) {
  beep();
  const char* text = message_text(id);
  int length = 0;
  while (length < ROW_CELLS && text[length] != 0) ++length;
  set_cursor(row, 0);
  int written = 0;
  // An odd spare cell falls to the right: 37 characters in 80 cells get 21 blanks before them and
  // 22 after.
  for (int lead = (ROW_CELLS - length) / 2; lead > 0; --lead, ++written) write_teletype(' ');
  for (int i = 0; i < length && written < ROW_CELLS; ++i, ++written)
    write_teletype(static_cast<std::uint8_t>(text[i]));
  if (blank_rest)
    for (; written < ROW_CELLS; ++written) write_teletype(' ');
  // Only the latest row is remembered for read_key to blank.
  state.screen.message_row = static_cast<int16>(row);
}

// The key is read before anything is cleared, so a message stays up during the wait; the key that
// removes it still goes to the caller.
Keystroke read_key() {
  Keystroke key = read_keystroke();
  if (state.screen.notice_shown) {
    state.screen.notice_shown = false;
    clear_row(NOTICE_ROW, ' ');
  }
  // Row 0 can hold a message, so -1 stands for none.
  if (state.screen.message_row >= 0) {
    clear_row(state.screen.message_row, ' ');
    state.screen.message_row = -1;
  }
  return key;
}

}  // namespace ribbonet
