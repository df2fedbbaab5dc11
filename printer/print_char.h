// The one door through which every printed character leaves the program.
#pragma once

#include <cstdint>

#include "printer/port_driver.h"

namespace ribbonet {

int print_char(std::uint8_t character, PrintSource from);
// The head's count goes back to the start of a paper line, as after a line end or a form feed.
// When the user gave up while part of the line was on the paper, the head still stands on that
// line, and the next character sent first moves the paper on to a fresh one.
void end_paper_line();

}  // namespace ribbonet
