// The paper as text in UTF-8: what a reader sees on each line, the last strike at each column.
#pragma once

#include <string>

#include "paper/paper_model.h"

namespace paper {

// Appends the UTF-8 form of a code page 437 byte.
void append_cp437(std::string& out, std::uint8_t byte);

// One line without its trailing blanks.
std::string line_text(const PaperLine& line);
// All 66 lines of a sheet, each ending in a newline.
std::string sheet_text(const Sheet& sheet);
// Every sheet under its header "sheet N".
std::string paper_text(const PaperModel& model);

}  // namespace paper
