// Fixed screens as tables of text items, and the small text operations every screen uses.
#pragma once

#include <cstdint>

namespace ribbonet {

struct ScreenItem {
  std::int16_t row;         // 0..24
  std::int16_t column;      // 0..79, first character
  std::uint16_t attribute;  // 7 or 112
  const char* text;         // code page 437, NUL-terminated
};

struct ScreenItemTable {
  const ScreenItem* items;
  std::int16_t count;
};

template <std::size_t N>
constexpr ScreenItemTable make_table(const ScreenItem (&items)[N]) {
  return {items, static_cast<std::int16_t>(N)};
}

// Writes the text rightward from (row, column), at most a row of it; returns the column after
// its last character (`column` itself for an empty text).
int put_text(std::uint8_t attribute, int row, int column, const char* text);
void clear_row(int row, std::uint8_t fill);
void clear_rows(int first_row, int last_row);
void draw_items(const ScreenItem* items, int count);
void draw_table(const ScreenItemTable& table);

}  // namespace ribbonet
