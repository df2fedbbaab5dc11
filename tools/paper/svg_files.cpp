// The sheets of the paper as SVG files in one directory.
#include "tools/paper/svg_files.h"

#include <filesystem>

#include "paper/sheet_svg.h"
#include "tools/paper/output_file.h"

namespace paper {

bool write_svg_sheets(const PaperModel& model, const std::string& directory, std::string& error) {
  std::error_code code;
  // The error_code overload reports failure through `code` instead of throwing, and a directory
  // that already exists is not an error.
  std::filesystem::create_directories(directory, code);
  if (code) {
    error = "cannot make directory " + directory + ": " + code.message();
    return false;
  }
  for (int i = 0; i < model.sheet_count(); ++i) {
    std::string path = directory + "/sheet-" + std::to_string(i + 1) + ".svg";
    // The first failure ends the loop; sheets already written are left in the directory.
    if (!write_output_file(path, sheet_svg(model.sheet(i), i + 1), error)) return false;
  }
  return true;
}

}  // namespace paper
