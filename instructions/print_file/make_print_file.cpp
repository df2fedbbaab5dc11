// Lays out the manual for paper: the contents page and the twelve text pages, two to a sheet
// of 66 lines with a top, bottom and left margin, every line ending in CR LF and the byte 127
// after the last line. Run at build time; writes the file named by its one argument.
#include <cstdio>

#include "instructions/instruction_pages.h"
#include "instructions/print_instructions.h"

using namespace ribbonet;

namespace {

constexpr int SHEET_LINES = PRINT_PAGE_LINES;  // the program pauses after every sheet
constexpr int TOP_MARGIN = 5;                  // blank lines above the first page of a sheet
constexpr int PAGE_GAP = 3;                    // blank lines between the two pages of a sheet
constexpr int FOOTER_LINE = 59;                // the sheet number, 0-based line of the sheet
constexpr int LEFT_MARGIN = 1;  // blanks before a screen row, whose column 0 is blank
constexpr int PAGE_ROWS = 23;   // screen rows 0..22 go to paper; the key bar stays
constexpr int ROW_WIDTH = 80;
constexpr int PAGES = LAST_PAGE + 1;  // the contents page and the text pages
constexpr int PAGES_PER_SHEET = 2;
constexpr int SHEETS = (PAGES + PAGES_PER_SHEET - 1) / PAGES_PER_SHEET;

static_assert(SHEETS == 7, "page 3 of the manual tells of a printout of seven pages");
static_assert(TOP_MARGIN + PAGES_PER_SHEET * PAGE_ROWS + PAGE_GAP <= FOOTER_LINE,
              "the pages of a sheet must end above its footer");
// Screen lines end by column PAGE_LINE_LIMIT, so with the margin they fit the 80 columns.
static_assert(LEFT_MARGIN + PAGE_LINE_LIMIT + 1 <= ROW_WIDTH, "a printed line must fit 80 columns");

// One screen page as text, rows 0..PAGE_ROWS-1.
struct PageImage {
  char rows[PAGE_ROWS][ROW_WIDTH];
};

void put(PageImage& image, int row, int column, const char* text) {
  if (row < 0 || row >= PAGE_ROWS) return;
  for (int c = column; *text != 0 && c < ROW_WIDTH; ++c, ++text) image.rows[row][c] = *text;
}

int text_length(const char* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// The page as draw_instruction_page paints it, without the key bar.
void render_page(PageImage& image, int page) {
  for (auto& row : image.rows)
    for (char& cell : row) cell = ' ';
  if (page == 0) {
    for (int i = 0; i < contents_items.count; ++i) {
      const ScreenItem& item = contents_items.items[i];
      put(image, item.row, item.column, item.text);
    }
    return;
  }
  const InstructionPage& text_page = *instruction_pages[page - 1];
  put(image, page_header_item.row, page_header_item.column, page_header_item.text);
  int number_column = page_header_item.column + text_length(page_header_item.text) + 1;
  put(image, page_header_item.row, number_column, text_page.page_number_text);
  for (int k = 0; k < PAGE_TEXT_LINES; ++k)
    put(image, PAGE_TEXT_ROW + k, PAGE_TEXT_COLUMN, text_page.page_lines[k]);
}

void write_line(std::FILE* out, const char* text, int length) {
  while (length > 0 && text[length - 1] == ' ') --length;  // no trailing blanks on paper
  if (length > 0) {
    for (int i = 0; i < LEFT_MARGIN; ++i) std::fputc(' ', out);
    std::fwrite(text, 1, static_cast<std::size_t>(length), out);
  }
  std::fputs("\r\n", out);
}

void write_sheet(std::FILE* out, int sheet) {
  int line = 0;
  auto blank_lines_to = [&](int target) {
    for (; line < target; ++line) write_line(out, "", 0);
  };
  blank_lines_to(TOP_MARGIN);
  for (int slot = 0; slot < PAGES_PER_SHEET; ++slot) {
    int page = sheet * PAGES_PER_SHEET + slot;
    if (page >= PAGES) break;
    if (slot > 0) blank_lines_to(line + PAGE_GAP);
    PageImage image;
    render_page(image, page);
    for (const auto& row : image.rows) {
      write_line(out, row, ROW_WIDTH);
      ++line;
    }
  }
  blank_lines_to(FOOTER_LINE);
  char footer[ROW_WIDTH];
  int length = std::snprintf(footer, sizeof footer, "%*sSheet %d of %d", 33, "", sheet + 1, SHEETS);
  write_line(out, footer, length);
  ++line;
  blank_lines_to(SHEET_LINES);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_print_file OUTPUT\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  for (int sheet = 0; sheet < SHEETS; ++sheet) write_sheet(out, sheet);
  std::fputc(END_OF_TEXT, out);
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
