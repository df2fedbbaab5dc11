// The one door through which every printed character leaves the program.
#pragma once

#include <cstdint>

namespace ribbonet {

// Where a printed character comes from. Typed characters return to the typing screen after
// printer trouble; the manual goes back to its print screen, and ESC typed while it prints
// halts it.
enum class PrintSource { Typing, Manual };

// Offers the character to the selected port until it is taken or the user gives up; 0 when it
// was taken, 1 when printing was given up.
int print_char(std::uint8_t character, PrintSource from);
// The head's count goes back to the start of a paper line, as after a line end or a form feed.
// When the user gave up while part of the line was on the paper, the head still stands on that
// line, and the next character sent first moves the paper on to a fresh one.
void end_paper_line();

}  // namespace ribbonet
