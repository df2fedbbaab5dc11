// The cost of a screen update on an xterm-like terminal, counted the way the cheapest plain
// update would write it: for each run of changed cells on a row one cursor address
// ("ESC [ row ; col H") unless the cursor already stands there, one attribute switch
// ("ESC [ 0 m" or "ESC [ 7 m", 4 bytes) where the attribute differs from the last one written,
// each cell's character in UTF-8, and at the end one cursor address when the cursor is not
// where the writing left it. Shorter moves (CR, BS, relative moves) could save a few bytes
// more, so this is close to a floor, not an exact one.
#include "bench/screen_cost.h"

#include "platform/cp437.h"

namespace bench {

namespace {

int utf8_length(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return 4;
}

int digits(int n) {
  return n >= 10 ? 2 : 1;
}

// "ESC [ r ; c H" with 1-based row and column.
int cursor_address_length(int row, int column) {
  return 4 + digits(row + 1) + digits(column + 1);
}

bool same(const platform::Cell& a, const platform::Cell& b) {
  return a.character == b.character && a.attribute == b.attribute;
}

}  // namespace

ScreenChange screen_change(const platform::VideoMemory& before,
                           const platform::VideoMemory& after) {
  ScreenChange change;
  int at_row = before.cursor_row;
  int at_column = before.cursor_column;
  int attribute = -1;  // unknown: the first written cell always sets it
  for (int row = 0; row < platform::SCREEN_ROWS; ++row) {
    for (int column = 0; column < platform::SCREEN_COLUMNS; ++column) {
      const platform::Cell& cell = after.cells[row][column];
      if (same(cell, before.cells[row][column])) continue;
      ++change.cells;
      if (row != at_row || column != at_column) change.bytes += cursor_address_length(row, column);
      if (cell.attribute != attribute) {
        change.bytes += 4;
        attribute = cell.attribute;
      }
      change.bytes += utf8_length(platform::cp437_to_unicode[cell.character]);
      at_row = row;
      at_column = column + 1;
    }
  }
  if (after.cursor_row != at_row || after.cursor_column != at_column)
    change.bytes += cursor_address_length(after.cursor_row, after.cursor_column);
  return change;
}

}  // namespace bench
