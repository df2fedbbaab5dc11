// Fitting a sheet's typing into the printable area: the smaller size that just fits, and what
// lies outside at the size chosen.
#include "paper/sheet_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace paper {

namespace {

// Sizes read back from a print server are in hundredths of millimetres and come out a hair
// off whole points: typing that ends within this of an edge of the area still fits.
constexpr double FIT_SLACK = 0.01;

// Lines 0..last_line-1 hold all the sheet's ink; 0 for a blank sheet.
int inked_lines(const Sheet& sheet) {
  int last = 0;
  for (int row = 0; row < SHEET_LINES; ++row)
    if (!sheet.lines[row].cells.empty()) last = row + 1;
  return last;
}

bool struck(const PaperLine& line, int column) {
  return column < static_cast<int>(line.cells.size()) && !line.cells[column].empty();
}

}  // namespace

SheetFit fit_sheet(const Sheet& sheet, const PageLayout& layout) {
  SheetFit fit;
  const double x0 = first_column_x(layout), top = first_line_top(layout);
  const double area_left = layout.left, area_top = layout.top;
  const double area_right = layout.paper.width - layout.right;
  const double area_bottom = layout.paper.height - layout.bottom;
  const int columns = widest_line(sheet), lines = inked_lines(sheet);
  if (!layout.exact_pitch) {
    // Only the right and bottom edges can be reached by making the sheet smaller: it keeps
    // its first column and line where they are.
    if (columns > 0 && area_right > x0 && x0 + columns * COLUMN_WIDTH > area_right + FIT_SLACK)
      fit.scale = std::min(fit.scale, (area_right - x0) / (columns * COLUMN_WIDTH));
    if (lines > 0 && area_bottom > top && top + lines * LINE_HEIGHT > area_bottom + FIT_SLACK)
      fit.scale = std::min(fit.scale, (area_bottom - top) / (lines * LINE_HEIGHT));
  }
  const double column_width = COLUMN_WIDTH * fit.scale, line_height = LINE_HEIGHT * fit.scale;
  for (int row = 0; row < lines; ++row) {
    if (sheet.lines[row].cells.empty()) continue;
    const double y = top + row * line_height;
    if (y < area_top - FIT_SLACK || y + line_height > area_bottom + FIT_SLACK)
      fit.lines_outside.push_back(row + 1);
  }
  for (int column = 0; column < columns; ++column) {
    bool used = false;
    for (int row = 0; row < lines && !used; ++row) used = struck(sheet.lines[row], column);
    const double x = x0 + column * column_width;
    if (used && (x < area_left - FIT_SLACK || x + column_width > area_right + FIT_SLACK))
      fit.columns_outside.push_back(column + 1);
  }
  return fit;
}

namespace {

// The numbers of both, in order, each once.
void join(std::vector<int>& into, const std::vector<int>& more) {
  std::vector<int> both;
  std::set_union(into.begin(), into.end(), more.begin(), more.end(), std::back_inserter(both));
  into = std::move(both);
}

std::string named(const char* what, const std::vector<int>& numbers) {
  return std::string(" ") + what + (numbers.size() > 1 ? "s " : " ") + number_runs(numbers);
}

}  // namespace

void FitReport::add(const SheetFit& fit) {
  smallest_ = std::min(smallest_, fit.scale);
  if (fit.lines_outside.empty() && fit.columns_outside.empty()) return;
  ++sheets_outside_;
  join(lines_, fit.lines_outside);
  join(columns_, fit.columns_outside);
}

std::vector<std::string> FitReport::said() const {
  std::vector<std::string> lines;
  if (smallest_ < 1) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "typing that did not fit the printer's printable area was printed smaller, "
                  "down to %.0f%% of its size (?pitch=exact keeps ten to the inch)",
                  std::floor(smallest_ * 100));
    lines.emplace_back(text);
  }
  if (sheets_outside_ == 0) return lines;
  std::string text = "typing outside the printer's printable area, which may not print, on " +
                     std::to_string(sheets_outside_) +
                     (sheets_outside_ == 1 ? " sheet:" : " sheets:");
  if (!lines_.empty()) text += named("line", lines_);
  if (!lines_.empty() && !columns_.empty()) text += ";";
  if (!columns_.empty()) text += named("column", columns_);
  lines.push_back(std::move(text));
  return lines;
}

std::string number_runs(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t end = i;
    while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
    if (!text.empty()) text += ", ";
    text += std::to_string(numbers[i]);
    if (end > i) text += "-" + std::to_string(numbers[end]);
    i = end + 1;
  }
  return text;
}

}  // namespace paper
