// The twelve text pages of the manual as constant data, shared by the screens and by the
// build step that lays out the printed manual.
#pragma once

namespace ribbonet {

inline constexpr int LAST_PAGE = 12;        // text pages 1..12; page 0 is the contents
inline constexpr int PAGE_TEXT_LINES = 21;  // rows 2..22 of a text page
inline constexpr int PAGE_TEXT_ROW = 2;     // the row of a page's first line
inline constexpr int PAGE_TEXT_COLUMN = 1;  // where every line of a page starts
inline constexpr int PAGE_LINE_LIMIT = 78;  // a line starts at column 1 and ends by column 78

struct InstructionPage {
  const char* page_number_text;             // "1".."12", shown after the page header
  const char* page_lines[PAGE_TEXT_LINES];  // one per row from row 2; a blank line is " "
};

extern const InstructionPage page_1, page_2, page_3, page_4, page_5, page_6, page_7, page_8, page_9,
    page_10, page_11, page_12;

}  // namespace ribbonet
