// Where the typing goes on a page printer's paper: the paper's size, the area the printer can
// print, and a shift the user asks for to line typing up with a preprinted form.
#pragma once

#include <string_view>

#include "platform/code_page.h"

namespace paper {

inline constexpr double POINTS_PER_INCH = 72.0;
inline constexpr double POINTS_PER_MM = POINTS_PER_INCH / 25.4;
inline constexpr double COLUMN_WIDTH = POINTS_PER_INCH / 10;  // ten characters to the inch
inline constexpr double LINE_HEIGHT = POINTS_PER_INCH / 6;    // six lines to the inch

struct PaperSize {
  double width = 0;  // points
  double height = 0;
};

inline constexpr PaperSize LETTER{8.5 * POINTS_PER_INCH, 11 * POINTS_PER_INCH};
inline constexpr PaperSize A4{210 * POINTS_PER_MM, 297 * POINTS_PER_MM};

struct PageLayout {
  PaperSize paper = LETTER;
  // The margins the printer cannot print in, from each edge of the paper (points).
  double left = 0, top = 0, right = 0, bottom = 0;
  bool from_edge = false;  // the typing starts at the paper's corner, margins or not
  double shift_x = 0;      // the user's shift of the whole typing, right and down (points)
  double shift_y = 0;
  // Ten to the inch and six lines to the inch always, for forms: what falls outside the
  // printable area is named rather than the sheet made smaller.
  bool exact_pitch = false;
  const platform::CodePage* code_page = &platform::code_page_437();  // what the bytes are
};

// Paper narrower than a sheet's 80 columns (an envelope) is turned: the lines run along its
// long edge, as a typewriter takes an envelope. True for such paper.
bool paper_turned(const PageLayout& layout);
// The layout as the typing sees it: for turned paper the paper's width and height swapped and
// its margins with them (the sheet's top is the paper's left edge, its left the paper's
// bottom); else the layout itself.
PageLayout typing_layout(const PageLayout& layout);

// Why the shift puts the first column or the first line off the paper, or an empty text when
// it does not.
const char* shift_off_paper(const PageLayout& layout);

// Where column 1 of line 1 starts: the printable area's top left corner (the paper's with
// from_edge), moved by the shift; from the paper's top left corner, y downwards.
double first_column_x(const PageLayout& layout);
double first_line_top(const PageLayout& layout);
// A printable area that makes no sense (a margin below nothing, or margins that meet or cross,
// as an area given upside down has) is taken as none: the margins become 0, the paper's edge.
void drop_senseless_margins(PageLayout& layout);

// The layout for paper of that size printed to its edges.
PageLayout edge_layout(PaperSize paper);

// "0.5in", "12.7mm", "36pt", "-3mm": a length in points. False for anything else.
bool parse_length(std::string_view text, double& points);
// "a4", "letter", or "WxH" with one unit after both ("210x297mm", "8.5x14in"); both positive.
bool parse_paper(std::string_view text, PaperSize& paper);
// The paper a locale names, from the width and height in millimetres it gives (LC_PAPER, read
// by the caller); Letter when it gives none (0).
PaperSize locale_paper(double width_mm, double height_mm);

}  // namespace paper
