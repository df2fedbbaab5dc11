// The margin fields: drawing them, reading the margins out of them and checking the margins.
#include "settings/margin_fields.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"

namespace ribbonet {

namespace {

// Two-digit text in the dialog state and the numeric margins are converted into each other here. A
// check first reads both fields into the numbers, then judges them for the move being made. A
// refused check shows its message and returns false, but the numbers just read stay in the state.
constexpr int FIELD_COLUMN = 45;

// Both characters must be digits: '0' and '5' give 5.
int16 two_digit_value(const char* digits) {
  return static_cast<int16>(10 * (digits[0] - '0') + (digits[1] - '0'));
}

// Holds for 0 to 99; 7 is written as '0' and '7'.
void set_two_digits(char* digits, int value) {
  digits[0] = static_cast<char>('0' + value / 10);
  digits[1] = static_cast<char>('0' + value % 10);
}

bool refuse(MessageId message) {
  show_message(message, true, NOTICE_ROW);
  return false;
}

}  // namespace

void draw_margin_fields() {
  put_text(NORMAL, 22, FIELD_COLUMN, state.dialogs.left_margin_digits);
  put_text(NORMAL, 23, FIELD_COLUMN, state.dialogs.right_margin_digits);
}

void parse_margin_fields() {
  state.margins.left_margin = two_digit_value(state.dialogs.left_margin_digits);
  state.margins.right_margin = two_digit_value(state.dialogs.right_margin_digits);
}

void write_margin_digits() {
  set_two_digits(state.dialogs.left_margin_digits, state.margins.left_margin);
  set_two_digits(state.dialogs.right_margin_digits, state.margins.right_margin);
}

bool check_margins(MarginCheck kind) {
  // The margins follow the fields at every check; ESC puts back the ones from before.
  parse_margin_fields();
  bool left = kind == MarginCheck::LeftField;
  bool right = kind == MarginCheck::RightField;
  bool back = kind == MarginCheck::BackToLeft;
  if (left && state.margins.left_margin > 79) return refuse(MessageId::LeftOver79);
  // Equal margins are refused too: 40 and 40 fail, 40 and 41 pass.
  if (right && state.margins.left_margin >= state.margins.right_margin)
    return refuse(MessageId::RightNotGreater);
  // Going back skips the comparison above, so a left margin that is too large can still be
  // corrected.
  if ((right || back) && state.margins.right_margin > 80) return refuse(MessageId::RightOver80);
  if (left && state.margins.left_margin < 1) return refuse(MessageId::LeftNotAboveZero);
  return true;
}

}  // namespace ribbonet
