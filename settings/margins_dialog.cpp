// F4: the margins dialog on the lower rows of the typing screen.
#include "settings/margins_dialog.h"

#include <iterator>

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"
#include "platform/scan_codes.h"
#include "typing/line_buffer.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

// The two margin fields and the checks that guard them.

// The left field's row, the right one's under it, and where their two digits stand.
constexpr int LEFT_FIELD_ROW = 22;
constexpr int RIGHT_FIELD_ROW = LEFT_FIELD_ROW + 1;
constexpr int FIELD_COLUMN = 45;

const ScreenItem margins_dialog_table[] = {
    {LEFT_FIELD_ROW, 31, REVERSE, "LEFT  MARGIN:"},
    {RIGHT_FIELD_ROW, 31, REVERSE, "RIGHT MARGIN:"},
};

// Which move out of a field asks for the check.
enum class MarginCheck { LeftField, RightField, BackToLeft };

int16 two_digit_value(const char* digits) {
  return static_cast<int16>(10 * (digits[0] - '0') + (digits[1] - '0'));
}

void set_two_digits(char* digits, int value) {
  digits[0] = static_cast<char>('0' + value / 10);
  digits[1] = static_cast<char>('0' + value % 10);
}

bool refuse(MessageId message) {
  show_message(message, true, NOTICE_ROW);
  return false;
}

void draw_margin_fields() {
  put_text(NORMAL, LEFT_FIELD_ROW, FIELD_COLUMN, state.dialogs.left_margin_digits);
  put_text(NORMAL, RIGHT_FIELD_ROW, FIELD_COLUMN, state.dialogs.right_margin_digits);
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
  // The left margin leaves a column for the right one; the right one ends the line at most.
  if (left && state.margins.left_margin > LINE_CELLS - 1) return refuse(MessageId::LeftOver79);
  if (right && state.margins.left_margin >= state.margins.right_margin)
    return refuse(MessageId::RightNotGreater);
  if ((right || back) && state.margins.right_margin > LINE_CELLS)
    return refuse(MessageId::RightOver80);
  if (left && state.margins.left_margin < 1) return refuse(MessageId::LeftNotAboveZero);
  return true;
}

// The keys of the dialog.

// What a key means in the dialog: F10 confirms as ENTER does, and Tab and a leading space
// stand for what the field makes of them.
enum class MarginKey { Digit, Space, Right, Back, Enter, Tab, ShiftTab, Escape, Other };

enum class Field { Left, Right };

struct MarginsDialog {
  Field field = Field::Left;
  int position = 0;  // 0 first digit, 1 second digit
  int16 entry_left = 0;
  int16 entry_right = 0;
  bool closed = false;
};

char* current_digits(const MarginsDialog& dialog) {
  return dialog.field == Field::Left ? state.dialogs.left_margin_digits
                                     : state.dialogs.right_margin_digits;
}

MarginKey classify_key(Keystroke keystroke, const MarginsDialog& dialog) {
  if (keystroke.scan != 0) {
    switch (keystroke.scan) {
      case scan::F10:
        return MarginKey::Enter;
      case scan::RIGHT:
        return MarginKey::Right;
      case scan::LEFT:
        return MarginKey::Back;
      case scan::SHIFT_TAB:
        return MarginKey::ShiftTab;
      default:
        return MarginKey::Other;
    }
  }
  std::uint8_t key = keystroke.ascii;
  if (key >= '0' && key <= '9') return MarginKey::Digit;
  switch (key) {
    case ascii::SPACE:
      return dialog.position == 0 ? MarginKey::Digit : MarginKey::Space;
    case ascii::BACKSPACE:
      return MarginKey::Back;
    case ascii::ENTER:
      return MarginKey::Enter;
    case ascii::TAB:
      return dialog.field == Field::Right ? MarginKey::ShiftTab : MarginKey::Tab;
    case ascii::ESC:
      return MarginKey::Escape;
    default:
      return MarginKey::Other;
  }
}

void store_digit(MarginsDialog& dialog, std::uint8_t key) {
  current_digits(dialog)[dialog.position] = key == ascii::SPACE ? '0' : static_cast<char>(key);
  dialog.position = 1;
  draw_margin_fields();
}

void digit_right(MarginsDialog& dialog) {
  if (dialog.position == 0)
    dialog.position = 1;
  else
    beep();
}

void digit_back(MarginsDialog& dialog) {
  if (dialog.position == 1)
    dialog.position = 0;
  else
    beep();
}

void confirm_field(MarginsDialog& dialog) {
  dialog.position = 0;
  switch (dialog.field) {
    case Field::Left:
      if (check_margins(MarginCheck::LeftField)) dialog.field = Field::Right;
      break;
    case Field::Right:
      if (check_margins(MarginCheck::RightField)) dialog.closed = true;
      break;
  }
}

void back_to_left_field(MarginsDialog& dialog) {
  if (dialog.field == Field::Left) {
    beep();
    return;
  }
  dialog.position = 0;
  if (check_margins(MarginCheck::BackToLeft)) dialog.field = Field::Left;
}

void cancel_margins(MarginsDialog& dialog) {
  state.margins.left_margin = dialog.entry_left;
  state.margins.right_margin = dialog.entry_right;
  write_margin_digits();
  dialog.closed = true;
}

void handle_margin_key(MarginsDialog& dialog, Keystroke key) {
  switch (classify_key(key, dialog)) {
    case MarginKey::Digit:
      store_digit(dialog, key.ascii);
      break;
    case MarginKey::Space:
      beep();
      break;
    case MarginKey::Right:
      digit_right(dialog);
      break;
    case MarginKey::Back:
      digit_back(dialog);
      break;
    case MarginKey::Enter:
    case MarginKey::Tab:
      confirm_field(dialog);
      break;
    case MarginKey::ShiftTab:
      back_to_left_field(dialog);
      break;
    case MarginKey::Escape:
      cancel_margins(dialog);
      break;
    case MarginKey::Other:
      beep();
      break;
  }
}

// The brackets leave the ruler while the margins are edited, so what they covered is whole.
void lift_brackets() {
  state.margins.ruler[state.margins.left_margin - 1] = state.margins.saved_under_left;
  state.margins.ruler[state.margins.right_margin - 1] = state.margins.saved_under_right;
}

void place_brackets() {
  state.margins.saved_under_left = state.margins.ruler[state.margins.left_margin - 1];
  state.margins.ruler[state.margins.left_margin - 1] = LEFT_MARGIN_MARK;
  state.margins.saved_under_right = state.margins.ruler[state.margins.right_margin - 1];
  state.margins.ruler[state.margins.right_margin - 1] = RIGHT_MARGIN_MARK;
}

void bring_column_inside_margins() {
  if (state.margins.left_margin > state.typing.column)
    state.typing.column = state.margins.left_margin;
  else if (state.typing.column > state.margins.right_margin)
    print_line();  // the head stands beyond the new margin: the line is finished
}

}  // namespace

void margins_dialog() {
  clear_rows(STATUS_ROW, LAST_ROW);  // the dialog takes the rows from the status line down
  draw_items(margins_dialog_table, std::size(margins_dialog_table));
  MarginsDialog dialog;
  draw_margin_fields();
  dialog.entry_left = state.margins.left_margin;
  dialog.entry_right = state.margins.right_margin;
  lift_brackets();
  while (!dialog.closed) {
    set_cursor(dialog.field == Field::Left ? LEFT_FIELD_ROW : RIGHT_FIELD_ROW,
               FIELD_COLUMN + dialog.position);
    handle_margin_key(dialog, read_key());
  }
  clear_rows(LEFT_FIELD_ROW, RIGHT_FIELD_ROW);
  place_brackets();
  bring_column_inside_margins();
  draw_typing_labels();
}

}  // namespace ribbonet
