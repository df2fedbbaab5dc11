// The rules between keys: the margins, the cursor column, the mode and insert flags, the one
// selected port, and the buffers the typing screen is drawn from.
#include "invariants.h"

#include "base/program_state.h"
#include "platform/machine.h"
#include "typing/typing_screen.h"

using namespace ribbonet;

namespace {

// Checks the program state for rules that must hold between keys, and the video memory for
// agreement with that state. Each rule is a function that returns an empty string when it holds
// and a description of the breach when it does not; this helper adds the offending value.
// broken_invariant() covers the state and the adapter, broken_screen() what the typing screen
// shows. Both stop at the first breach. The screen rules use the history order as indexes without
// a range check, so they count on broken_invariant() having found nothing.
std::string say(const char* rule, int value) {
  return std::string(rule) + " (" + std::to_string(value) + ")";
}

std::string margins_and_column() {
  if (state.margins.left_margin < 1 || state.margins.left_margin > 79)
    return say("left margin outside 1..79", state.margins.left_margin);
  if (state.margins.right_margin <= state.margins.left_margin || state.margins.right_margin > 80)
    return say("right margin not above the left one or past 80", state.margins.right_margin);
  // The column may stand one past the right margin, where it is after a character typed in the
  // margin column: with a margin of 70, 71 is still allowed.
  if (state.typing.column < state.margins.left_margin ||
      state.typing.column > state.margins.right_margin + 1)
    return say("column outside left margin .. right margin + 1", state.typing.column);
  // The dialog opens with the digits of the margins in force.
  const char* l = state.dialogs.left_margin_digits;
  const char* r = state.dialogs.right_margin_digits;
  // The terminators and digits are checked before the values, so the sums below are of real digits
  // and the message appends terminated strings.
  if (l[2] != 0 || r[2] != 0 || l[0] < '0' || l[0] > '9' || l[1] < '0' || l[1] > '9' ||
      r[0] < '0' || r[0] > '9' || r[1] < '0' || r[1] > '9')
    return "margin digits are not two digits";
  // Two digits are compared by value: '1' and '0' give 1 * 10 + 0 = 10, and a margin of 5 must be
  // kept as "05".
  if ((l[0] - '0') * 10 + (l[1] - '0') != state.margins.left_margin ||
      (r[0] - '0') * 10 + (r[1] - '0') != state.margins.right_margin)
    return std::string("margin digits ") + l + "/" + r + " differ from the margins";
  return {};
}

std::string mode_and_flags() {
  if (state.typing.typing_mode != TypingMode::Line &&
      state.typing.typing_mode != TypingMode::Character)
    return say("typing mode neither Line nor Character",
               static_cast<int>(state.typing.typing_mode));
  if (state.typing.insert_on && state.typing.typing_mode == TypingMode::Character)
    return "insert on in Character mode";
  // -1 is accepted besides the screen rows 0 to 24.
  if (state.screen.message_row < -1 || state.screen.message_row > 24)
    return say("message row off the screen", state.screen.message_row);
  if (state.printer.printer_type != 'L' && state.printer.printer_type != 'D')
    return say("printer kind neither L nor D", state.printer.printer_type);
  return {};
}

std::string one_port() {
  // The port that is not in use must hold exactly -1, so two selected ports fail both tests, and
  // so does none.
  bool parallel = state.printer.parallel_port >= 0 && state.printer.parallel_port <= 2 &&
                  state.printer.serial_port == -1;
  bool serial = state.printer.serial_port >= 0 && state.printer.serial_port <= 1 &&
                state.printer.parallel_port == -1;
  if (!parallel && !serial)
    return "not exactly one port selected (parallel " +
           std::to_string(state.printer.parallel_port) + ", serial " +
           std::to_string(state.printer.serial_port) + ")";
  return {};
}

std::string buffers() {
  if (state.margins.ruler[LINE_CELLS] != 0) return "ruler lost its NUL";
  // The line's text begins at index 1, one cell later than the ruler's, so its NUL lies at
  // LINE_CELLS + 1.
  if (state.typing.line_buffer[LINE_CELLS + 1] != 0) return "line buffer lost its NUL";
  // Margins count from 1 and ruler cells from 0: margin 10 has its bracket in cell 9. The index is
  // in range only because margins_and_column() has passed.
  if (state.margins.ruler[state.margins.left_margin - 1] != '[')
    return say("no '[' on the ruler at the left margin", state.margins.left_margin);
  if (state.margins.ruler[state.margins.right_margin - 1] != ']')
    return say("no ']' on the ruler at the right margin", state.margins.right_margin);
  // Looks for a bracket left behind when a margin moved.
  for (int i = 0; i < LINE_CELLS; ++i) {
    bool bracket = i == state.margins.left_margin - 1 || i == state.margins.right_margin - 1;
    if (!bracket && (state.margins.ruler[i] == '[' || state.margins.ruler[i] == ']'))
      return say("a bracket left on the ruler away from the margins", i + 1);
  }
  // As many entries as slots, each in range and none repeated, means that each slot occurs exactly
  // once. The range test must precede seen[slot], which it keeps within the array.
  bool seen[HISTORY_LINES] = {};
  for (int i = 0; i < HISTORY_LINES; ++i) {
    int slot = state.typing.history_order[i];
    if (slot < 0 || slot >= HISTORY_LINES || seen[slot])
      return "history order is not one of each slot";
    seen[slot] = true;
    if (state.typing.history_lines[slot][LINE_CELLS] != 0)
      return say("history line lost its NUL", slot);
  }
  return {};
}

std::string screen() {
  const platform::VideoMemory& video = platform::machine().video;
  if (video.cursor_row >= platform::SCREEN_ROWS || video.cursor_column >= platform::SCREEN_COLUMNS)
    return "cursor off the screen";
  if (video.mode != 2 && video.mode != 3 && video.mode != 7)
    return say("not a text mode", video.mode);
  // The state keeps its own copy of the mode, which must follow the adapter's.
  if (state.screen.video_mode != video.mode)
    return "the state's video mode differs from the adapter's";
  return {};
}

}  // namespace

std::string broken_invariant() {
  // The order matters: margins_and_column comes before buffers, which indexes the ruler by the
  // margins.
  for (std::string (*rule)() : {margins_and_column, mode_and_flags, one_port, buffers, screen}) {
    std::string broken = rule();
    if (!broken.empty()) return broken;
  }
  return {};
}

namespace {

const platform::VideoMemory& video() {
  return platform::machine().video;
}

// A screen row from a column on holds the text (cells holding 0 read as blanks). Compared in
// place: the check runs after every key of every session.
bool row_is(int row, int column, const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    // Both sides are compared as unsigned bytes, so characters above 127 match even where char is
    // signed. Only the screen's zeros count as blanks: a 0 inside the text does not match a blank
    // cell.
    std::uint8_t ch = video().cells[row][column + i].character;
    if ((ch == 0 ? ' ' : ch) != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

bool digits_are(int row, int column, int value) {
  // Gives two digits with a leading zero, 5 as "05"; the value must lie in 0 to 99.
  const char digits[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  return row_is(row, column, digits, 2);
}

std::string lines_and_ruler() {
  if (!row_is(TYPING_ROW, 0, &state.typing.line_buffer[1], LINE_CELLS))
    return "row 15 differs from the line";
  // Screen row 3 + i shows the slot named by history_order[i], not slot i, so lines can change
  // rows without being copied.
  for (int i = 0; i < HISTORY_LINES; ++i)
    if (!row_is(3 + i, 0, state.typing.history_lines[state.typing.history_order[i]], LINE_CELLS))
      return "history row " + std::to_string(3 + i) + " differs from its line";
  if (!row_is(RULER_ROW, 0, state.margins.ruler, LINE_CELLS))
    return "row 17 differs from the ruler";
  return {};
}

std::string status_and_cursor() {
  // The marker stops at the right margin's cell: with a margin of 70, column 40 gives cell 39,
  // while columns 70 and 71 both give 69.
  int marker = state.typing.column < state.margins.right_margin ? state.typing.column - 1
                                                                : state.margins.right_margin - 1;
  // The whole row is examined, so a marker left on an earlier column is found as well as a missing
  // one.
  for (int c = 0; c < 80; ++c)
    if (video().cells[RULER_ROW][c].attribute != (c == marker ? 112 : 7))
      return "the ruler marker is not on the column's cell alone";
  if (!digits_are(STATUS_ROW, 8, state.typing.column))
    return "the status line shows another column";
  // The margin column itself counts as free: with a margin of 70, column 10 leaves 61 spaces and
  // column 71 leaves 0.
  if (!digits_are(STATUS_ROW, 58, state.margins.right_margin + 1 - state.typing.column))
    return "the status line shows other spaces remaining";
  // "Line" is padded to the nine characters of "Character", so remains of the longer label are
  // noticed.
  const char* label = state.typing.typing_mode == TypingMode::Line ? "Line     " : "Character";
  if (!row_is(STATUS_ROW, 23, label, 9)) return "the mode label is not the mode's";
  bool indicator = row_is(STATUS_ROW, 71, "Inserting", 9);
  if (indicator != (state.typing.insert_on))
    return "the insert indicator does not match insert mode";
  if (video().cursor_row != TYPING_ROW || video().cursor_column != marker)
    return "the cursor is not on the column";
  bool hidden = video().cursor_start > video().cursor_end;
  bool block = video().cursor_start == 0;
  if (hidden) return "the cursor is hidden on the typing screen";
  if (block != (state.typing.insert_on)) return "the cursor shape does not match insert mode";
  return {};
}

}  // namespace

std::string broken_screen() {
  // These rules fit only a displayed typing screen: they expect its rows, its status line and a
  // visible cursor.
  for (std::string (*rule)() : {lines_and_ruler, status_and_cursor}) {
    std::string broken = rule();
    if (!broken.empty()) return broken;
  }
  return {};
}
