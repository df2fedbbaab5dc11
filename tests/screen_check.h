// Checks that the screen holds exactly a table's items on blank rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/screen_items.h"
#include "session.h"

// Later items are drawn over earlier ones, as on the screen; every other cell is a normal blank.
inline void expect_screen_is_table(Session& s, const ribbonet::ScreenItemTable& table) {
  std::string chars[25];
  std::string attrs[25];
  for (int r = 0; r < 25; ++r) {
    chars[r] = std::string(80, ' ');
    attrs[r] = std::string(80, '\x07');
  }
  for (int i = 0; i < table.count; ++i) {
    const ribbonet::ScreenItem& item = table.items[i];
    for (int k = 0; item.text[k] != 0; ++k) {
      chars[item.row][item.column + k] = item.text[k];
      attrs[item.row][item.column + k] = static_cast<char>(item.attribute);
    }
  }
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(s.row(r), chars[r]) << "row " << r;
    std::string shown;
    for (int c = 0; c < 80; ++c) shown.push_back(static_cast<char>(s.attr(r, c)));
    EXPECT_EQ(shown, attrs[r]) << "attributes of row " << r;
  }
}
