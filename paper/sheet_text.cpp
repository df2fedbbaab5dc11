// The paper read as text: code page 437 decoded, the top strike of each column shown.
#include "paper/sheet_text.h"

#include "platform/cp437.h"

namespace paper {

void append_cp437(std::string& out, std::uint8_t byte) {
  char bytes[3];
  out.append(bytes, platform::utf8_bytes(platform::cp437_to_unicode[byte], bytes));
}

std::string line_text(const PaperLine& line) {
  std::string out;
  // Cells exist only up to the rightmost strike, so the line needs no trimming.
  for (const Strikes& cell : line.cells) {
    if (cell.empty())
      out.push_back(' ');
    else
      append_cp437(out, cell.back());
  }
  return out;
}

std::string sheet_text(const Sheet& sheet) {
  std::string out;
  for (const PaperLine& line : sheet.lines) {
    out += line_text(line);
    out.push_back('\n');
  }
  return out;
}

std::string paper_text(const PaperModel& model) {
  std::string out;
  for (int i = 0; i < model.sheet_count(); ++i) {
    out += "sheet " + std::to_string(i + 1) + "\n";
    out += sheet_text(model.sheet(i));
  }
  return out;
}

}  // namespace paper
