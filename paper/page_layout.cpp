// Page geometry: the printable area, the user's shift, and lengths written with their units.
#include "paper/page_layout.h"

#include <charconv>
#include <cmath>
#include <string>

#include "paper/paper_model.h"

namespace paper {

namespace {

// Lengths read back from a print server are in hundredths of millimetres and come out a hair
// off whole points; a line that ends within this of the bottom still fits.
constexpr double FIT_SLACK = 0.01;

bool parse_number(std::string_view text, double& value) {
  if (text.empty()) return false;
  // from_chars takes no leading '+'.
  if (text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops without an error at the first character it cannot use and also accepts "inf"
  // and "nan", so "12x" and "inf" are turned away only by the last two tests.
  return error == std::errc() && stop == end && std::isfinite(value);
}

// The points in one of the unit at the end of `text`, which loses the unit; 0 for none.
double take_unit(std::string_view& text) {
  struct Unit {
    std::string_view name;
    double points;
  };
  static constexpr Unit UNITS[] = {{"in", POINTS_PER_INCH}, {"mm", POINTS_PER_MM}, {"pt", 1.0}};
  for (const Unit& unit : UNITS)
    if (text.ends_with(unit.name)) {
      text.remove_suffix(unit.name.size());
      return unit.points;
    }
  return 0;
}

}  // namespace

double first_column_x(const PageLayout& layout) {
  return (layout.from_edge ? 0 : layout.left) + layout.shift_x;
}

double first_line_top(const PageLayout& layout) {
  return (layout.from_edge ? 0 : layout.top) + layout.shift_y;
}

bool paper_turned(const PageLayout& layout) {
  // 80 columns of 7.2 points need 576, so Letter (612) and A4 (about 595) stay upright, while an
  // envelope 297 wide and 684 high is turned. The height test keeps paper already lying on its
  // long side as it is, so a turned layout is never turned again.
  return layout.paper.width + FIT_SLACK < PAGE_COLUMNS * COLUMN_WIDTH &&
         layout.paper.height > layout.paper.width;
}

PageLayout typing_layout(const PageLayout& layout) {
  if (!paper_turned(layout)) return layout;
  // The shift and from_edge are copied unchanged: the shift follows the lines as typed, not the
  // paper's own sides.
  PageLayout turned = layout;
  turned.paper = {layout.paper.height, layout.paper.width};
  turned.left = layout.bottom;
  turned.top = layout.left;
  turned.right = layout.top;
  turned.bottom = layout.right;
  return turned;
}

const char* shift_off_paper(const PageLayout& layout) {
  const PageLayout typing = typing_layout(layout);
  const double x = first_column_x(typing), y = first_line_top(typing);
  if (x < -FIT_SLACK) return "it puts column 1 left of the paper's left edge";
  if (y < -FIT_SLACK) return "it puts line 1 above the paper's top edge";
  // The whole first character must fit, not just its left edge: on Letter x may reach 604.8, which
  // is 612 less 7.2. Only the paper's size counts here, not the unprintable margins.
  if (x + COLUMN_WIDTH > typing.paper.width + FIT_SLACK)
    return "it puts column 1 past the paper's right edge";
  if (y + LINE_HEIGHT > typing.paper.height + FIT_SLACK)
    return "it puts line 1 below the paper's bottom edge";
  return "";
}

void drop_senseless_margins(PageLayout& layout) {
  const bool sense = layout.left >= 0 && layout.right >= 0 && layout.top >= 0 &&
                     layout.bottom >= 0 && layout.left + layout.right < layout.paper.width &&
                     layout.top + layout.bottom < layout.paper.height;
  // One bad margin clears all four, as the others came from the same doubtful area.
  if (!sense) layout.left = layout.top = layout.right = layout.bottom = 0;
}

PageLayout edge_layout(PaperSize paper) {
  PageLayout layout;
  layout.paper = paper;
  layout.from_edge = true;
  return layout;
}

bool parse_length(std::string_view text, double& points) {
  const double unit = take_unit(text);
  double value = 0;
  // A bare number such as "36" is refused for want of a unit, and `points` is left untouched on
  // failure. "0.5in" gives 0.5 * 72 = 36.
  if (unit == 0 || !parse_number(text, value)) return false;
  points = value * unit;
  return true;
}

bool parse_paper(std::string_view text, PaperSize& paper) {
  std::string name(text);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (name == "a4" || name == "letter") {
    paper = name == "a4" ? A4 : LETTER;
    return true;
  }
  std::string_view size = name;
  const double unit = take_unit(size);
  // The unit is already gone, so "210x297mm" splits into "210" and "297". A unit after the first
  // number, or a second 'x', makes parse_number fail.
  const std::size_t by = size.find('x');
  double width = 0, height = 0;
  if (unit == 0 || by == std::string_view::npos || !parse_number(size.substr(0, by), width) ||
      !parse_number(size.substr(by + 1), height) || width <= 0 || height <= 0)
    return false;
  paper = {width * unit, height * unit};
  return true;
}

PaperSize locale_paper(double width, double height) {
  if (width <= 0 || height <= 0) return LETTER;
  // Locales give whole millimetres: 216 by 279 is Letter, 216 by 356 Legal.
  const PaperSize inch_papers[] = {LETTER, {8.5 * POINTS_PER_INCH, 14 * POINTS_PER_INCH}};
  // Rounded millimetres would make Letter 279 mm or 790.9 points high, too short for 66 lines of
  // 12 points (792), so a size within a millimetre both ways takes the exact inch size.
  for (const PaperSize& paper : inch_papers)
    if (std::fabs(width * POINTS_PER_MM - paper.width) < POINTS_PER_MM &&
        std::fabs(height * POINTS_PER_MM - paper.height) < POINTS_PER_MM)
      return paper;
  return {width * POINTS_PER_MM, height * POINTS_PER_MM};
}

}  // namespace paper
