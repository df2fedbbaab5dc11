// F3 in the viewer: printing the manual from its print file, a pause for every sheet.
#pragma once

#include <cstdint>

#include "console/screen_items.h"

namespace ribbonet {

inline constexpr const char* PRINT_FILE_NAME = "RIBBONET.PRN";  // see print_file_places.h
inline constexpr int PRINT_PAGE_LINES = 66;                     // line feeds to a printed sheet
inline constexpr std::uint8_t END_OF_TEXT = 127;                // ends the text; never sent

extern const ScreenItemTable next_sheet_items;
extern const ScreenItemTable print_file_missing_items;

void print_instructions();

}  // namespace ribbonet
