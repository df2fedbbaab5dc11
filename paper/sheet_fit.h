// How a sheet's typing fits the printable area of its paper: the one rule is that nothing
// typed is lost. A sheet whose typing reaches past the printable area is drawn just enough
// smaller to fit it; with exact pitch it keeps ten columns and six lines to the inch, and the
// lines and columns that fall outside the area are named instead.
#pragma once

#include <string>
#include <vector>

#include "paper/page_layout.h"
#include "paper/paper_model.h"

namespace paper {

struct SheetFit {
  double scale = 1;  // the sheet drawn this much of its size (1: exact pitch)
  // 1-based lines and columns whose typing lies outside the printable area, in order.
  std::vector<int> lines_outside;
  std::vector<int> columns_outside;
};

// `layout` as the typing sees it (typing_layout): the paper turned for an envelope already.
SheetFit fit_sheet(const Sheet& sheet, const PageLayout& layout);

// What fitting the sheets of a run did, to be said once at the end.
class FitReport {
 public:
  void add(const SheetFit& fit);
  // A line for the smallest size a sheet was drawn at, when one was made smaller, and one
  // naming the lines and columns outside the printable area, when there were any.
  std::vector<std::string> said() const;

 private:
  double smallest_ = 1;
  int sheets_outside_ = 0;
  std::vector<int> lines_, columns_;
};

// "1-3, 7, 80": numbers in order, runs joined.
std::string number_runs(const std::vector<int>& numbers);

}  // namespace paper
