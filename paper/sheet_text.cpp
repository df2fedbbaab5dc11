// The paper read as text: its code page decoded, the top strike of each column shown.
#include "paper/sheet_text.h"

namespace paper {

void append_character(std::string& out, std::uint8_t byte, const platform::CodePage& page) {
  char bytes[3];
  out.append(bytes, platform::code_page_utf8(page, byte, bytes));
}

std::string line_text(const PaperLine& line, const platform::CodePage& page) {
  std::string out;
  // Cells exist only up to the rightmost strike, so the line needs no trimming.
  for (const Strikes& cell : line.cells) {
    if (cell.empty())
      out.push_back(' ');
    else
      append_character(out, cell.back(), page);
  }
  return out;
}

std::string sheet_text(const Sheet& sheet, const platform::CodePage& page) {
  std::string out;
  for (const PaperLine& line : sheet.lines) {
    out += line_text(line, page);
    out.push_back('\n');
  }
  return out;
}

std::string paper_text(const PaperModel& model, const platform::CodePage& page) {
  std::string out;
  for (int i = 0; i < model.sheet_count(); ++i) {
    out += "sheet " + std::to_string(i + 1) + "\n";
    out += sheet_text(model.sheet(i), page);
  }
  return out;
}

}  // namespace paper
