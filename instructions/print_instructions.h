// F3 in the viewer: printing the manual from its print file, a pause for every sheet.
#pragma once

#include <cstdint>

namespace ribbonet {

inline constexpr const char* PRINT_FILE_NAME = "RIBBONET.PRN";  // see print_file_places.h
inline constexpr int PRINT_PAGE_LINES = 66;                     // line feeds to a printed sheet
inline constexpr std::uint8_t END_OF_TEXT = 127;                // ends the text; never sent

void print_instructions();

}  // namespace ribbonet
