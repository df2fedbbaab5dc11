// Drawing a sheet as SVG. The page is 80 columns at ten to the inch and 66 lines at six to the
// inch, widened when a line runs past column 80. Each strike is placed by its own x position,
// so the columns stay true whatever monospaced font the browser picks.
#include "paper/sheet_svg.h"

#include <algorithm>

#include "paper/sheet_text.h"

namespace paper {

namespace {
constexpr int CELL_WIDTH = 12;   // one column, a tenth of an inch
constexpr int LINE_HEIGHT = 20;  // one line, a sixth of an inch
constexpr int MARGIN = 24;       // blank paper around the print area
constexpr int FONT_SIZE = 18;    // leaves a little space between lines
constexpr int BASELINE = 15;     // from the top of a line to its characters' baseline

void append_escaped(std::string& out, std::uint8_t byte, const platform::CodePage& page) {
  switch (byte) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    default:
      append_character(out, byte, page);
  }
}

std::size_t deepest_cell(const PaperLine& line) {
  std::size_t deepest = 0;
  for (const Strikes& cell : line.cells) deepest = std::max(deepest, cell.size());
  return deepest;
}

// One <text> element per layer of strikes: the first strike of every column, then the
// second strike of the columns struck twice, and so on.
void append_line(std::string& out, const PaperLine& line, int line_number,
                 const platform::CodePage& page) {
  int y = MARGIN + line_number * LINE_HEIGHT + BASELINE;
  for (std::size_t layer = 0; layer < deepest_cell(line); ++layer) {
    std::string xs, characters;
    for (std::size_t column = 0; column < line.cells.size(); ++column) {
      const Strikes& cell = line.cells[column];
      if (cell.size() <= layer) continue;
      if (!xs.empty()) xs.push_back(' ');
      xs += std::to_string(MARGIN + static_cast<int>(column) * CELL_WIDTH);
      append_escaped(characters, cell[layer], page);
    }
    out += "<text x=\"" + xs + "\" y=\"" + std::to_string(y) + "\">" + characters + "</text>\n";
  }
}
}  // namespace

std::string sheet_svg(const Sheet& sheet, int number, const platform::CodePage& page) {
  int width = 2 * MARGIN + std::max(PAGE_COLUMNS, widest_line(sheet)) * CELL_WIDTH;
  int height = 2 * MARGIN + SHEET_LINES * LINE_HEIGHT;
  std::string w = std::to_string(width), h = std::to_string(height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  out += "<title>sheet " + std::to_string(number) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  // Ink a little short of black, so a character struck twice shows darker, as on paper.
  out += "<g font-family=\"monospace\" font-size=\"" + std::to_string(FONT_SIZE) +
         "\" fill=\"black\" fill-opacity=\"0.8\" xml:space=\"preserve\">\n";
  for (int i = 0; i < SHEET_LINES; ++i) append_line(out, sheet.lines[i], i, page);
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace paper
