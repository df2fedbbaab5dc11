// The line being typed: its cells, its printing, the word wrap, ENTER and the page feed.
#pragma once

#include <cstdint>

namespace ribbonet {

int last_text_column();
void redraw_line_from(int first, int last);
void append_char(std::uint8_t character);
void print_line(int end_line);
void echo_to_printer(std::uint8_t character);
void wrap_char(std::uint8_t character);
void split_line(int start, int count);
void carriage_return();
// F8: the line finished as ENTER does, the history emptied, the paper to the next page's top.
void page_feed();
void fill_line_buffer_with_blanks();
// The history ring as at start: twelve blank lines, slot k on row 3 + k.
void empty_history();

}  // namespace ribbonet
