// A sheet as an SVG page: every strike drawn at its line and column, overstrikes on each other.
#pragma once

#include <string>

#include "paper/paper_model.h"
#include "platform/code_page.h"

namespace paper {

// A self-contained SVG document for sheet number `number` (1-based, shown in its title).
std::string sheet_svg(const Sheet& sheet, int number,
                      const platform::CodePage& page = platform::code_page_437());

}  // namespace paper
