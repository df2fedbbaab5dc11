// The one door through which every printed character leaves the program.
#pragma once

#include <cstdint>

int print_char(std::uint8_t character);
