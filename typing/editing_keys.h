// The keys that edit the line or move the cursor along it, and the tab stops.
#pragma once

#include <cstdint>

namespace ribbonet {

void overtype_char(std::uint8_t character);
void insert_char(std::uint8_t character);
void cursor_left();
void cursor_right();
void cursor_home();
void cursor_end();
void tab_forward();
void tab_back();
void backspace();
void delete_char();
void toggle_insert();
void set_tab();
void clear_tab();

}  // namespace ribbonet
