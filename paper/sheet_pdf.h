// Sheets as PDF pages at actual size, as a page printer is to print them.
#pragma once

#include <span>
#include <string>

#include "paper/paper_model.h"

namespace paper {

// One page per sheet, in order: ten columns and six lines to the inch from the sheet's top left
// corner on an 8.5 by 11 inch page (wider when a line runs past it), every strike inked in a
// monospaced font. False with `error` set when the drawing fails.
bool sheets_pdf(std::span<const Sheet* const> sheets, std::string& pdf, std::string& error);

// Every sheet of the paper as one document.
bool paper_pdf(const PaperModel& model, std::string& pdf, std::string& error);

}  // namespace paper
