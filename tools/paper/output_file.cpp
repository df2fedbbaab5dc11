// Writing one file the preview makes.
#include "tools/paper/output_file.h"

#include <cstdio>
#include <fstream>

namespace paper {

// Truncates or creates the file, then closes it before testing the stream, so a failed final flush
// also returns false and prints no path.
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

}  // namespace paper
