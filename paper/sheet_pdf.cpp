// Drawing sheets as PDF pages with cairo. The font is stretched so that its advance is exactly a
// tenth of an inch: a line is one run of glyphs (blanks between its words drawn as blanks) that
// needs no spacing adjustments, and the columns stay true. Strikes over strikes are runs of
// their own over the first, so both show as ink.
#include "paper/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "paper/sheet_text.h"

namespace paper {

namespace {

// An 11.5-point face, its baseline this far below the top of its line: the tallest letters and
// the deepest descenders keep some 0.4 points from the edges of the line's sixth of an inch, so
// a printer rasterising at low resolution inks nothing of line 1 above the top of its area.
constexpr double FONT_SIZE = 11.5;
constexpr double BASELINE = 9.2;
constexpr const char* FONT_FAMILY = "DejaVu Sans Mono";
constexpr int SPACE = ' ';

// The font's glyph for each byte of the layout's code page from 32 up; 0 (the font's missing
// glyph) for the rest.
using GlyphTable = std::array<unsigned long, 256>;

GlyphTable glyph_table(cairo_scaled_font_t* font, const platform::CodePage& page) {
  GlyphTable table{};
  for (int byte = SPACE; byte < 256; ++byte) {
    std::string utf8;
    append_character(utf8, static_cast<std::uint8_t>(byte), page);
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

// The font at FONT_SIZE, stretched across so that one advance is COLUMN_WIDTH.
void select_font(cairo_t* cr) {
  cairo_select_font_face(cr, FONT_FAMILY, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_font_size(cr, FONT_SIZE);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "M", &extents);
  if (extents.x_advance <= 0) return;  // no font at all: cairo's own will do
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, FONT_SIZE * COLUMN_WIDTH / extents.x_advance, FONT_SIZE);
  cairo_set_font_matrix(cr, &matrix);
}

}  // namespace

struct SheetPdfWriter::Drawing {
  PageLayout layout;
  Sink sink = nullptr;
  void* closure = nullptr;
  bool sink_failed = false;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  GlyphTable table{};
  std::vector<cairo_glyph_t> glyphs;

  static cairo_status_t to_sink(void* closure, const unsigned char* data, unsigned int length) {
    auto* drawing = static_cast<Drawing*>(closure);
    if (drawing->sink(drawing->closure, data, length)) return CAIRO_STATUS_SUCCESS;
    drawing->sink_failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }

  // One layer of a line: strike number `layer` of every column struck that often, the columns
  // between them filled with blanks so that the line is one run. False when no column of the
  // line is struck that often.
  bool add_run(const std::vector<Strikes>& cells, std::size_t layer, double x0, double y) {
    const std::size_t begin = glyphs.size();
    std::size_t blanks = 0;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (cells[column].size() <= layer) {
        if (glyphs.size() > begin) ++blanks;
        continue;
      }
      for (; blanks > 0; --blanks) add_glyph(SPACE, column - blanks, x0, y);
      add_glyph(cells[column][layer], column, x0, y);
    }
    return glyphs.size() > begin;
  }

  // Everything gathered so far, drawn in one go.
  void show_glyphs() {
    if (!glyphs.empty()) cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    glyphs.clear();
  }

  void add_glyph(std::uint8_t byte, std::size_t column, double x0, double y) {
    glyphs.push_back({table[byte], x0 + static_cast<double>(column) * COLUMN_WIDTH, y});
  }

  // The sheet as one page of the paper's size: turned for an envelope, from its first column
  // and line, made smaller when its typing would not fit the printable area otherwise.
  SheetFit add_page(const Sheet& sheet) {
    const PageLayout typing = typing_layout(layout);
    const SheetFit fit = fit_sheet(sheet, typing);
    cairo_pdf_surface_set_size(surface, layout.paper.width, layout.paper.height);
    cairo_save(cr);
    if (paper_turned(layout)) {
      // The sheet's top along the paper's left edge, its lines running up the paper.
      cairo_translate(cr, 0, layout.paper.height);
      cairo_rotate(cr, -M_PI / 2);
    }
    cairo_translate(cr, first_column_x(typing), first_line_top(typing));
    cairo_scale(cr, fit.scale, fit.scale);
    // The first strikes of every line, then the strikes over them, layer by layer.
    for (std::size_t layer = 0;; ++layer) {
      bool struck = false;
      for (int row = 0; row < SHEET_LINES; ++row)
        struck = add_run(sheet.lines[row].cells, layer, 0, row * LINE_HEIGHT + BASELINE) || struck;
      show_glyphs();
      if (!struck) break;
    }
    cairo_restore(cr);
    cairo_show_page(cr);
    return fit;
  }
};

SheetPdfWriter::SheetPdfWriter(const PageLayout& layout, Sink sink, void* closure)
    : drawing_(std::make_unique<Drawing>()) {
  Drawing& d = *drawing_;
  d.layout = layout;
  d.sink = sink;
  d.closure = closure;
  d.surface = cairo_pdf_surface_create_for_stream(Drawing::to_sink, &d, layout.paper.width,
                                                  layout.paper.height);
  d.cr = cairo_create(d.surface);
  select_font(d.cr);
  cairo_set_source_rgb(d.cr, 0, 0, 0);
  d.table = glyph_table(cairo_get_scaled_font(d.cr), *d.layout.code_page);
}

SheetPdfWriter::~SheetPdfWriter() {
  if (drawing_->cr != nullptr) cairo_destroy(drawing_->cr);
  if (drawing_->surface != nullptr) cairo_surface_destroy(drawing_->surface);
}

SheetFit SheetPdfWriter::add_sheet(const Sheet& sheet) {
  return drawing_->add_page(sheet);
}

bool SheetPdfWriter::finish(std::string& error) {
  Drawing& d = *drawing_;
  cairo_status_t status = cairo_status(d.cr);
  cairo_destroy(d.cr);
  d.cr = nullptr;
  cairo_surface_finish(d.surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(d.surface);
  cairo_surface_destroy(d.surface);
  d.surface = nullptr;
  if (status == CAIRO_STATUS_SUCCESS) return true;
  error = d.sink_failed ? "cannot write the PDF"
                        : std::string("cannot draw the PDF: ") + cairo_status_to_string(status);
  return false;
}

namespace {
bool append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return true;
}
}  // namespace

bool sheets_pdf(std::span<const Sheet* const> sheets, const PageLayout& layout, std::string& pdf,
                std::string& error, std::vector<SheetFit>* fits) {
  pdf.clear();
  SheetPdfWriter writer(layout, append_to_string, &pdf);
  for (const Sheet* sheet : sheets) {
    SheetFit fit = writer.add_sheet(*sheet);
    if (fits != nullptr) fits->push_back(std::move(fit));
  }
  if (writer.finish(error)) return true;
  pdf.clear();
  return false;
}

bool paper_pdf(const PaperModel& model, const PageLayout& layout, std::string& pdf,
               std::string& error) {
  std::vector<const Sheet*> sheets;
  for (int i = 0; i < model.sheet_count(); ++i) sheets.push_back(&model.sheet(i));
  return sheets_pdf(sheets, layout, pdf, error);
}

}  // namespace paper
