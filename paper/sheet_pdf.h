// Sheets as PDF pages at actual size, as a page printer is to print them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "paper/page_layout.h"
#include "paper/paper_model.h"
#include "paper/sheet_fit.h"

namespace paper {

// Draws sheets one after the other into a PDF document that goes out as it is made, so a long
// document costs no more memory than one sheet. Ten columns and six lines to the inch from the
// layout's first column and line, every strike inked in a monospaced font, one page of the
// paper's size for each sheet (turned for an envelope, made smaller to fit: sheet_fit.h).
class SheetPdfWriter {
 public:
  // `sink` takes the document's bytes as they are made and returns false when it cannot.
  using Sink = bool (*)(void* closure, const unsigned char* data, unsigned int length);
  SheetPdfWriter(const PageLayout& layout, Sink sink, void* closure);
  ~SheetPdfWriter();
  SheetPdfWriter(const SheetPdfWriter&) = delete;
  SheetPdfWriter& operator=(const SheetPdfWriter&) = delete;

  // How the sheet was fitted to the paper.
  SheetFit add_sheet(const Sheet& sheet);
  // Ends the document; false with `error` set when drawing or the sink failed.
  bool finish(std::string& error);

 private:
  struct Drawing;
  std::unique_ptr<Drawing> drawing_;
};

// The sheets as one document in `pdf`, how each was fitted in `fits` when given. False with
// `error` set when the drawing fails.
bool sheets_pdf(std::span<const Sheet* const> sheets, const PageLayout& layout, std::string& pdf,
                std::string& error, std::vector<SheetFit>* fits = nullptr);

// Every sheet of the paper as one document.
bool paper_pdf(const PaperModel& model, const PageLayout& layout, std::string& pdf,
               std::string& error);

}  // namespace paper
