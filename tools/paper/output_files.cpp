// Writing the files the preview makes: one file, or the sheets as SVG files in one directory.
#include "tools/paper/output_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "paper/sheet_svg.h"

namespace paper {

bool write_output_file(const std::string& path, const std::string& contents, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

bool write_svg_sheets(const PaperModel& model, const std::string& directory, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(directory, code);
  if (code) {
    error = "cannot make directory " + directory + ": " + code.message();
    return false;
  }
  for (int i = 0; i < model.sheet_count(); ++i) {
    std::string path = directory + "/sheet-" + std::to_string(i + 1) + ".svg";
    if (!write_output_file(path, sheet_svg(model.sheet(i), i + 1), error)) return false;
  }
  return true;
}

}  // namespace paper
