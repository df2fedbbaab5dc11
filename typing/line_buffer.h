// The line being typed: its cells, its printing, the word wrap, ENTER and the page feed.
#pragma once

#include <cstdint>

namespace ribbonet {

// The last cell that is not blank, looking only from the right margin back to the left one;
// left margin - 1 when there is none.
int last_text_column();
void redraw_line_from(int first, int last);
void append_char(std::uint8_t character);
// In Line mode, the cells of the line that are not on the paper yet; the paper line stays open.
void print_unsent_text();
// The line finished: what is not on the paper yet, the line end, and the line into the history.
void print_line();
// Character mode only: the left margin laid first if the head stands left of it, then the
// character; a give-up, this key's or one before it, stops this echo only. Line mode prints
// nothing here.
void echo_to_printer(std::uint8_t character);
void wrap_char(std::uint8_t character);
void carriage_return();
// F8: the line finished as ENTER does, the history emptied, the paper to the next page's top.
void page_feed();
void fill_line_buffer_with_blanks();
// The history ring as at start: twelve blank lines, slot k on row 3 + k.
void empty_history();
// Typing goes to the selected port. When its code page is another, the line being typed and the
// printed lines above it are carried into that page: each letter keeps its look, and a letter
// the page lacks becomes '?'. The screen is redrawn by the caller.
void follow_typing_port();

}  // namespace ribbonet
