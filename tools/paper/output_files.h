// Writing the files the preview makes, each named on stdout.
#pragma once

#include <string>

#include "paper/paper_model.h"

namespace paper {

// Replaces the file with `contents` and prints its path; false with `error` set when it fails.
bool write_output_file(const std::string& path, const std::string& contents, std::string& error);
// Writes every sheet of the paper as DIR/sheet-N.svg; false with `error` set when one fails.
bool write_svg_sheets(const PaperModel& model, const std::string& directory, std::string& error);

}  // namespace paper
