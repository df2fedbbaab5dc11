// The line being typed: its cells, its printing, the word wrap, ENTER and the page feed.
#include "typing/line_buffer.h"

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "platform/scan_codes.h"
#include "printer/print_char.h"
#include "typing/typing_screen.h"

namespace ribbonet {

namespace {

// The column before `column`, but never left of the first.
int column_before(int column) {
  return column - 1 < 1 ? 1 : column - 1;
}

}  // namespace

// The basic operations on the line being typed.

int last_text_column() {
  for (int k = state.margins.right_margin; k >= state.margins.left_margin; --k)
    if (state.typing.line_buffer[k] != ' ') return k;
  return state.margins.left_margin - 1;
}

// Typed control codes are drawn as their glyphs, so that the row shows the line as it is
// stored and a line feed in it cannot run over the rows below.
void redraw_line_from(int first, int last) {
  if (last < first) return;
  set_cursor(TYPING_ROW, first - 1);
  for (int k = first; k <= last; ++k)
    write_teletype_glyph(static_cast<std::uint8_t>(state.typing.line_buffer[k]));
}

void append_char(std::uint8_t character) {
  state.typing.line_buffer[state.typing.column] = static_cast<char>(character);
  redraw_line_from(state.typing.column, last_text_column());
  move_to_column(state.typing.column + 1);
  echo_to_printer(character);
}

void fill_line_buffer_with_blanks() {
  for (int k = 1; k <= LINE_CELLS; ++k) state.typing.line_buffer[k] = ' ';
  state.typing.line_buffer[LINE_CELLS + 1] = 0;
}

void empty_history() {
  for (int slot = 0; slot < HISTORY_LINES; ++slot) {
    for (int i = 0; i < LINE_CELLS; ++i) state.typing.history_lines[slot][i] = ' ';
    state.typing.history_lines[slot][LINE_CELLS] = 0;
    state.typing.history_order[slot] = static_cast<int16>(slot);
  }
}

namespace {

void recode_cells(char* cells, int count, const std::uint8_t (&recode)[256]) {
  for (int i = 0; i < count; ++i)
    cells[i] = static_cast<char>(recode[static_cast<std::uint8_t>(cells[i])]);
}

}  // namespace

void follow_typing_port() {
  std::uint8_t recode[256];
  if (!choose_typing_port(recode)) return;
  recode_cells(&state.typing.line_buffer[1], LINE_CELLS, recode);
  for (char(&line)[LINE_CELLS + 1] : state.typing.history_lines)
    recode_cells(line, LINE_CELLS, recode);
}

// Putting typed text on paper: a finished line, and each key in Character mode.

namespace {

// Sends the cells not yet on the paper: from head_column + 1 through the last non-blank cell.
void send_line_text() {
  int first = state.printer.head_column + 1;
  if (first > LINE_CELLS) return;
  // Backspaces sent in Character mode can leave the count left of the paper's edge.
  if (first < 1) first = 1;
  int last = first;
  for (int k = LINE_CELLS; k > first; --k) {
    if (state.typing.line_buffer[k] != ' ') {
      last = k;
      break;
    }
  }
  begin_print_run();
  for (int k = first; k <= last; ++k) {
    std::uint8_t cell = static_cast<std::uint8_t>(state.typing.line_buffer[k]);
    if (print_char(cell, PrintSource::Typing) == PrintOutcome::GivenUp) return;
  }
}

void roll_into_history() {
  scroll_window_up(1, HISTORY_TOP_ROW, 0, TYPING_ROW, LAST_COLUMN, NORMAL);
  int16 oldest = state.typing.history_order[0];
  for (int i = 0; i < HISTORY_LINES - 1; ++i)
    state.typing.history_order[i] = state.typing.history_order[i + 1];
  state.typing.history_order[HISTORY_LINES - 1] = oldest;
  move_to_column(state.margins.left_margin);
  char* slot = state.typing.history_lines[state.typing.history_order[HISTORY_LINES - 1]];
  for (int i = 0; i < LINE_CELLS; ++i) slot[i] = state.typing.line_buffer[i + 1];
  fill_line_buffer_with_blanks();
}

}  // namespace

void print_unsent_text() {
  if (state.typing.typing_mode == TypingMode::Line) send_line_text();
}

void print_line() {
  print_unsent_text();
  print_char(ascii::CARRIAGE_RETURN, PrintSource::Typing);
  print_char(ascii::LINE_FEED, PrintSource::Typing);
  end_paper_line();
  roll_into_history();
}

void echo_to_printer(std::uint8_t character) {
  if (state.typing.typing_mode != TypingMode::Character) return;
  while (state.printer.head_column < state.margins.left_margin - 1 && !print_given_up())
    print_char(' ', PrintSource::Typing);
  if (!print_given_up()) print_char(character, PrintSource::Typing);
  // Each key's echo is a run of its own: a character refused does not hold back the next.
  end_print_run();
}

// The word wrap at the right margin, and ENTER, which may split the line at the cursor.

namespace {

// The line is cut at `start`: what stands before it is printed, and the `count` cells from
// there begin the next line at the left margin.
void split_line(int start, int count) {
  char moved[LINE_CELLS];
  for (int i = 0; i < count; ++i) {
    int k = start + i;
    moved[i] = k <= LINE_CELLS ? state.typing.line_buffer[k] : ' ';
    if (k <= LINE_CELLS) state.typing.line_buffer[k] = ' ';
  }
  redraw_line_from(column_before(start), state.margins.right_margin);
  print_line();
  fill_line_buffer_with_blanks();
  for (int i = 0; i < count; ++i) {
    int k = state.margins.left_margin + i;
    if (k <= LINE_CELLS) state.typing.line_buffer[k] = moved[i];
  }
  redraw_line_from(column_before(state.margins.left_margin), state.margins.left_margin + count - 1);
  move_to_column(state.margins.left_margin + count - 1);
}

}  // namespace

void wrap_char(std::uint8_t character) {
  if (state.typing.typing_mode == TypingMode::Character) {
    show_message(MessageId::RightMarginLimit, true, NOTICE_ROW);
    return;
  }
  if (character == ' ') {
    print_line();
    return;
  }
  int blank = 0;
  for (int k = state.typing.column - 1; k >= state.margins.left_margin + 1; --k) {
    if (state.typing.line_buffer[k] == ' ') {
      blank = k;
      break;
    }
  }
  if (blank != 0 && blank >= state.margins.left_margin + 2)
    split_line(blank + 1, state.margins.right_margin - blank + 1);
  else
    print_line();
  append_char(character);
}

void carriage_return() {
  int count = last_text_column() - state.typing.column + 1;
  if (state.typing.typing_mode == TypingMode::Line && count > 0) {
    split_line(state.typing.column, count);
    move_to_column(state.margins.left_margin);
  } else {
    print_line();
  }
}

// F8: finish the line as ENTER does, empty the history, and feed the page.

void page_feed() {
  carriage_return();
  // Thirteen scrolls blank the twelve history rows and the typing row.
  for (int scroll = 0; scroll <= HISTORY_LINES; ++scroll)
    scroll_window_up(1, HISTORY_TOP_ROW, 0, TYPING_ROW, LAST_COLUMN, NORMAL);
  empty_history();
  redraw_line_from(column_before(state.margins.left_margin), last_text_column());
  move_to_column(state.margins.left_margin);
  print_char(ascii::FORM_FEED, PrintSource::Typing);
  end_paper_line();
}

}  // namespace ribbonet
