// Drawing text items and rows.
#include "console/screen_items.h"

#include "console/console_services.h"
#include "console/screen_layout.h"

namespace ribbonet {

// Writes text cell by cell: a table's items pass in order through draw_items to put_text, so a
// later item overwrites an earlier one where they share cells.
static_assert(ROW_CELLS == platform::SCREEN_COLUMNS, "a row of the layout is a row of the screen");

int put_text(std::uint8_t attribute, int row, int column, const char* text) {
  // The limit counts characters, not columns, so the caller must make the text fit: 23 characters
  // from column 57 end exactly on column 79.
  for (int written = 0; written < ROW_CELLS && text[written] != 0; ++written) {
    set_cursor(row, column);
    write_cell(static_cast<std::uint8_t>(text[written]), attribute);
    ++column;
  }
  return column;
}

void clear_row(int row, std::uint8_t fill) {
  for (int column = 0; column < ROW_CELLS; ++column) {
    set_cursor(row, column);
    write_cell(fill, NORMAL);
  }
}

void clear_rows(int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) clear_row(row, ' ');
}

void draw_items(const ScreenItem* items, int count) {
  for (int i = 0; i < count; ++i)
    put_text(static_cast<std::uint8_t>(items[i].attribute), items[i].row, items[i].column,
             items[i].text);
}

void draw_table(const ScreenItemTable& table) {
  draw_items(table.items, table.count);
}

}  // namespace ribbonet
