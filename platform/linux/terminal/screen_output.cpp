// Drawing video memory with the terminal's own control sequences.
#include "platform/linux/terminal/screen_output.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/linux/terminal/screen_rules.h"

namespace platform {

namespace {

bool flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

bool reverse_video(std::uint8_t attribute) {
  return (attribute & 0x70) != 0;
}

bool same(Cell a, Cell b) {
  return a.character == b.character && a.attribute == b.attribute;
}

}  // namespace

// The terminal's character for a line-drawing letter, or 0 when it has none.
char ScreenOutput::terminal_line_art(char letter) const {
  if (!letter || !caps_.acsc || !caps_.smacs) return 0;
  for (const char* pair = caps_.acsc; pair[0] && pair[1]; pair += 2)
    if (pair[0] == letter) return pair[1];
  return 0;
}

void ScreenOutput::start() {
  caps_.cup = terminfo_string("cup");
  caps_.ansi_cup = caps_.cup && std::strcmp(caps_.cup, "\x1b[%i%p1%d;%p2%dH") == 0;
  caps_.clear = terminfo_string("clear");
  caps_.sgr0 = terminfo_string("sgr0");
  caps_.rev = terminfo_string("rev");
  caps_.smacs = terminfo_string("smacs");
  caps_.rmacs = terminfo_string("rmacs");
  caps_.acsc = terminfo_string("acsc");
  caps_.last_cell_scrolls = flag("am") && !flag("xenl");
  const char* tmux = std::getenv("TMUX");
  size_help_.in_tmux = tmux && *tmux;
  for (int byte = 0; byte < 256 && !unicode_; ++byte)
    locale_length_[byte] =
        static_cast<std::uint8_t>(locale_character(cp437_to_unicode[byte], locale_bytes_[byte]));
  shown_valid_ = false;
}

bool ScreenOutput::fits() const {
  return terminal_fits(COLS, LINES);
}

void ScreenOutput::ask_exit(bool asked) {
  if (size_help_.exit_asked == asked) return;
  size_help_.exit_asked = asked;
  message_shown_ = false;
}

void ScreenOutput::resized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  shown_valid_ = false;
  message_shown_ = false;
}

namespace {

void put_number(TerminalOutput& out, int value) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) out.put_byte(digits[--count]);
}

}  // namespace

void ScreenOutput::move_to(int row, int column) {
  if (row == at_row_ && column == at_column_) return;
  if (caps_.ansi_cup) {
    out_.put_text("\x1b[");
    put_number(out_, row + 1);
    out_.put_byte(';');
    put_number(out_, column + 1);
    out_.put_byte('H');
  } else {
    out_.put_capability(caps_.cup, row, column);
  }
  at_row_ = row;
  at_column_ = column;
}

void ScreenOutput::set_reverse(bool reverse) {
  if (reverse_ == (reverse ? 1 : 0)) return;
  if (reverse) {
    out_.put_capability(caps_.rev);
  } else {
    out_.put_capability(caps_.sgr0);
    line_art_ = -1;  // some terminals' normal also leaves the line-drawing set
  }
  reverse_ = reverse ? 1 : 0;
}

void ScreenOutput::set_line_art(bool on) {
  if (line_art_ == (on ? 1 : 0)) return;
  out_.put_capability(on ? caps_.smacs : caps_.rmacs);
  line_art_ = on ? 1 : 0;
}

void ScreenOutput::typing_page(const CodePage& page) {
  if (&page == typing_page_) return;
  typing_page_ = &page;
  shown_valid_ = false;  // the same bytes now show other letters
}

// A typed letter above ASCII in a code page other than 437: the page's character, in the
// locale's own set when it is not Unicode; '?' where the terminal cannot show it.
bool ScreenOutput::draw_typed_letter(std::uint8_t byte) {
  if (byte < 0x80 || typing_page_->number == DEFAULT_CODE_PAGE) return false;
  if (line_art_ != 0 && caps_.rmacs) set_line_art(false);
  char bytes[LOCALE_CHARACTER_BYTES];
  int count = unicode_ ? code_page_utf8(*typing_page_, byte, bytes)
                       : locale_character(typing_page_->characters[byte], bytes);
  if (count == 0) {
    bytes[0] = '?';
    count = 1;
  }
  for (int i = 0; i < count; ++i) out_.put_byte(bytes[i]);
  return true;
}

void ScreenOutput::draw_cell(int row, int column, Cell cell, bool typed) {
  if (caps_.last_cell_scrolls && row == SCREEN_ROWS - 1 && column == SCREEN_COLUMNS - 1) return;
  move_to(row, column);
  set_reverse(reverse_video(cell.attribute));
  if (typed && draw_typed_letter(cell.character)) {
    at_column_ = column + 1 < SCREEN_COLUMNS ? column + 1 : -1;
    return;
  }
  Glyph glyph = cell_glyph(cell.character, unicode_);
  char32_t c = glyph.character;
  if (unicode_) {
    char bytes[3];
    int count = platform::utf8_bytes(c, bytes);
    for (int i = 0; i < count; ++i) out_.put_byte(bytes[i]);
  } else if (int length = locale_length_[cell.character]) {
    if (line_art_ != 0 && caps_.rmacs) set_line_art(false);
    for (int i = 0; i < length; ++i) out_.put_byte(locale_bytes_[cell.character][i]);
  } else if (char art = terminal_line_art(vt100_letter(glyph.line_art))) {
    set_line_art(true);
    out_.put_byte(art);
  } else {
    if (line_art_ != 0 && caps_.rmacs) set_line_art(false);
    out_.put_byte(static_cast<char>(c < 0x80 ? c : '?'));
  }
  // After the last column the terminal waits to wrap; where the cursor stands is not known.
  at_column_ = column + 1 < SCREEN_COLUMNS ? column + 1 : -1;
}

void ScreenOutput::show_size_message() {
  SizeMessage message = size_message(COLS, LINES, size_help_);
  set_reverse(false);
  out_.put_capability(caps_.clear);
  at_row_ = at_column_ = -1;
  for (int i = 0; i < message.line_count && i < LINES; ++i) {
    move_to(i, 0);
    for (int k = 0; message.text[i][k] && k < COLS; ++k) out_.put_byte(message.text[i][k]);
    at_row_ = at_column_ = -1;
  }
  terminal_.cursor.show(CursorShape::Hidden);
}

void ScreenOutput::present(const VideoMemory& video) {
  update(video);
  out_.flush();
}

void ScreenOutput::update(const VideoMemory& video) {
  if (!fits()) {
    if (!message_shown_) show_size_message();
    message_shown_ = true;
    shown_valid_ = false;
    return;
  }
  message_shown_ = false;
  bool changed = !shown_valid_;
  if (!shown_valid_) {
    // Start from a clear screen in normal video: only what is not a normal blank is drawn.
    reverse_ = -1;
    set_reverse(false);
    out_.put_capability(caps_.clear);
    at_row_ = at_column_ = -1;
    for (auto& row : shown_)
      for (Cell& cell : row) cell = {' ', 7};
  }
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    const bool typed = video.typed_rows[row];
    // A row that turns from typed text to the program's own, or back, is drawn again.
    if (typed != shown_typed_[row]) {
      for (Cell& cell : shown_[row]) cell = {0, 0};
      shown_typed_[row] = typed;
    }
    // A key changes a few cells on a few rows: whole rows are passed over at once.
    if (std::memcmp(video.cells[row], shown_[row], sizeof shown_[row]) == 0) continue;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
      Cell cell = video.cells[row][column];
      if (same(cell, shown_[row][column])) continue;
      draw_cell(row, column, cell, typed);
      shown_[row][column] = cell;
      changed = true;
    }
  }
  shown_valid_ = true;
  // While the manual prints, the screen is looked at after every byte and rarely changes.
  const std::uint8_t cursor[4] = {video.cursor_row, video.cursor_column, video.cursor_start,
                                  video.cursor_end};
  bool cursor_moved = false;
  for (int i = 0; i < 4; ++i) {
    if (cursor[i] != shown_cursor_[i]) cursor_moved = true;
    shown_cursor_[i] = cursor[i];
  }
  if (!changed && !cursor_moved) return;
  if (line_art_ != 0 && caps_.rmacs) set_line_art(false);
  move_to(video.cursor_row < SCREEN_ROWS ? video.cursor_row : SCREEN_ROWS - 1,
          video.cursor_column < SCREEN_COLUMNS ? video.cursor_column : SCREEN_COLUMNS - 1);
  terminal_.cursor.show(cursor_shape(video.cursor_start, video.cursor_end));
}

}  // namespace platform
