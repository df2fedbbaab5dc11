// The alignment sheet's bytes.
#include "printer/alignment_sheet.h"

#include <cstdio>

namespace ribbonet {

namespace {

// Builds the sheet line by line: each line starts empty, receives its ruler, number or end mark
// where its position calls for one, and is appended with its line ending.
constexpr int COLUMN_STEP = 10;
constexpr int LINE_STEP = 6;
constexpr char MARK = '+';

// `text` written into `line` so that it ends at 1-based `column`.
void put_ending_at(std::string& line, int column, const char* text) {
  const std::string piece = text;
  // For "80" at column 80 the start is 78, so the digits fill columns 79 and 80.
  const int start = column - static_cast<int>(piece.size());
  if (line.size() < static_cast<std::size_t>(column)) line.resize(column, ' ');
  line.replace(start, piece.size(), piece);
}

}  // namespace

std::string alignment_sheet() {
  std::string bytes;
  char number[8];
  for (int line_number = 1; line_number <= ALIGNMENT_LINES; ++line_number) {
    std::string line;
    if (line_number == 1) {
      line = MARK;
      for (int column = COLUMN_STEP; column <= ALIGNMENT_COLUMNS; column += COLUMN_STEP) {
        std::snprintf(number, sizeof number, "%d", column);
        put_ending_at(line, column, number);
      }
    }
    if (line_number % LINE_STEP == 0) {
      std::snprintf(number, sizeof number, "%d", line_number);
      line = number;
    }
    if (line_number == ALIGNMENT_LINES) put_ending_at(line, ALIGNMENT_COLUMNS, "+");
    bytes += line;
    bytes += line_number == ALIGNMENT_LINES ? "\r\f" : "\r\n";
  }
  return bytes;
}

}  // namespace ribbonet
