// Writing one file the preview makes, and naming it on stdout.
#pragma once

#include <string>

namespace paper {

// Replaces the file with `contents` and prints its path; false with `error` set when it fails.
bool write_output_file(const std::string& path, const std::string& contents, std::string& error);

}  // namespace paper
