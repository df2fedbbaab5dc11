// The alignment sheet as the printer lays it down: one sheet of 66 lines, its marks and numbers
// where a form is measured by them.
#include "printer/alignment_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "paper/paper_model.h"

namespace {

// The text struck at 1-based line and column onward, `length` columns.
std::string text_at(const paper::Sheet& sheet, int line, int column, int length) {
  std::string text;
  const auto& cells = sheet.lines[line - 1].cells;
  for (int c = column - 1; c < column - 1 + length; ++c)
    text += c < static_cast<int>(cells.size()) && !cells[c].empty() ? char(cells[c].back()) : ' ';
  return text;
}

TEST(AlignmentSheet, MarksAndNumbersStandAtTheirColumnsAndLines) {
  paper::PaperModel model;
  model.feed(ribbonet::alignment_sheet());
  // One sheet, the paper fed on to the next by its form feed and nothing struck there.
  ASSERT_EQ(model.sheet_count(), 1);
  EXPECT_EQ(model.head().sheet, 1);
  const paper::Sheet& sheet = model.sheet(0);
  EXPECT_EQ(text_at(sheet, 1, 1, 2), "+ ");
  EXPECT_EQ(text_at(sheet, 66, 79, 2), " +");
  EXPECT_EQ(paper::widest_line(sheet), 80);
  for (int column = 10; column <= 80; column += 10)
    EXPECT_EQ(text_at(sheet, 1, column - 1, 2), std::to_string(column)) << column;
  for (int line = 2; line <= 66; ++line) {
    const bool numbered = line % 6 == 0;
    EXPECT_EQ(sheet.lines[line - 1].cells.empty(), !numbered) << line;
    if (numbered) {
      EXPECT_EQ(text_at(sheet, line, 1, 2), std::to_string(line) + (line < 10 ? " " : ""));
    }
  }
}

}  // namespace
