// Writing every sheet of the paper as DIR/sheet-N.svg.
#pragma once

#include <string>

#include "paper/paper_model.h"

namespace paper {

// Writes the sheets and names each file on stdout; false with `error` set when one fails.
bool write_svg_sheets(const PaperModel& model, const std::string& directory, std::string& error);

}  // namespace paper
