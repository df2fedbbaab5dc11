// F2: the instructions, page by page, with their own help screen and printing.
#pragma once

#include <cstdint>

namespace ribbonet {

// Whether the viewer goes on after a key.
enum class ViewerStep : std::uint8_t { Stay, Leave };

// A chapter letter and the page it starts on.
struct ChapterPage {
  char letter;        // upper case; the lower-case letter leads to the same page
  std::int16_t page;  // 1..LAST_PAGE
};
extern const ChapterPage chapter_pages[6];

void open_instructions();
void run_instructions_viewer();
bool show_instructions_help();

}  // namespace ribbonet
