// Drawing sheets as PDF pages with cairo. Each strike is one glyph placed at its own column, so
// the columns stay true whatever the font's advance, and strikes at one place overlap as ink.
#include "paper/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <vector>

#include "paper/sheet_text.h"

namespace paper {

namespace {

constexpr double POINTS_PER_INCH = 72.0;
constexpr double COLUMN_WIDTH = POINTS_PER_INCH / 10;  // ten characters to the inch
constexpr double LINE_HEIGHT = POINTS_PER_INCH / 6;    // six lines to the inch
constexpr double PAGE_WIDTH = 8.5 * POINTS_PER_INCH;
constexpr double PAGE_HEIGHT = SHEET_LINES * LINE_HEIGHT;  // 66 lines: 11 inches
// A 12-point monospaced face is a tenth of an inch wide; its baseline sits this far below the
// top of its line, leaving the descenders (and an underline) inside the line.
constexpr double FONT_SIZE = 12.0;
constexpr double BASELINE = 9.5;
constexpr const char* FONT_FAMILY = "DejaVu Sans Mono";

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The font's glyph for each code page 437 byte from 32 up; 0 (the font's blank) for the rest.
using GlyphTable = std::array<unsigned long, 256>;

GlyphTable glyph_table(cairo_scaled_font_t* font) {
  GlyphTable table{};
  for (int byte = 33; byte < 256; ++byte) {
    std::string utf8;
    append_cp437(utf8, static_cast<std::uint8_t>(byte));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1)
      table[byte] = glyphs[0].index;
    cairo_glyph_free(glyphs);
  }
  return table;
}

void draw_sheet(cairo_t* cr, const Sheet& sheet, const GlyphTable& table,
                std::vector<cairo_glyph_t>& glyphs) {
  glyphs.clear();
  for (int row = 0; row < SHEET_LINES; ++row) {
    const std::vector<Strikes>& cells = sheet.lines[row].cells;
    double y = row * LINE_HEIGHT + BASELINE;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      double x = static_cast<double>(column) * COLUMN_WIDTH;
      for (std::uint8_t byte : cells[column]) glyphs.push_back({table[byte], x, y});
    }
  }
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_show_page(cr);
}

}  // namespace

bool sheets_pdf(std::span<const Sheet* const> sheets, std::string& pdf, std::string& error) {
  pdf.clear();
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_to_string, &pdf, PAGE_WIDTH, PAGE_HEIGHT);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, FONT_FAMILY, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, FONT_SIZE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const GlyphTable table = glyph_table(cairo_get_scaled_font(cr));
  std::vector<cairo_glyph_t> glyphs;
  for (const Sheet* sheet : sheets) {
    // A line longer than the page widens it rather than being cut off or scaled down.
    double width = std::max(PAGE_WIDTH, widest_line(*sheet) * COLUMN_WIDTH);
    cairo_pdf_surface_set_size(surface, width, PAGE_HEIGHT);
    draw_sheet(cr, *sheet, table, glyphs);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot draw the PDF: ") + cairo_status_to_string(status);
    pdf.clear();
    return false;
  }
  return true;
}

bool paper_pdf(const PaperModel& model, std::string& pdf, std::string& error) {
  std::vector<const Sheet*> sheets;
  for (int i = 0; i < model.sheet_count(); ++i) sheets.push_back(&model.sheet(i));
  return sheets_pdf(sheets, pdf, error);
}

}  // namespace paper
