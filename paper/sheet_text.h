// The paper as text in UTF-8: what a reader sees on each line, the last strike at each column.
#pragma once

#include <string>

#include "paper/paper_model.h"
#include "platform/code_page.h"

namespace paper {

// Appends the UTF-8 form of a byte of the code page.
void append_character(std::string& out, std::uint8_t byte,
                      const platform::CodePage& page = platform::code_page_437());

// One line without its trailing blanks.
std::string line_text(const PaperLine& line,
                      const platform::CodePage& page = platform::code_page_437());
// All 66 lines of a sheet, each ending in a newline.
std::string sheet_text(const Sheet& sheet,
                       const platform::CodePage& page = platform::code_page_437());
// Every sheet under its header "sheet N".
std::string paper_text(const PaperModel& model,
                       const platform::CodePage& page = platform::code_page_437());

}  // namespace paper
