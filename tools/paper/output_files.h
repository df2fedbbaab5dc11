// Where the preview's sheets go as each is finished: the terminal as text, one SVG file each,
// or one PDF document; every file made is named on stdout.
#pragma once

#include <memory>
#include <string>

#include "paper/page_layout.h"
#include "paper/paper_model.h"

namespace paper {

class SheetOutput {
 public:
  virtual ~SheetOutput() = default;
  // Sheet `number` (1-based); false with `error` set when it cannot be written.
  virtual bool put(const Sheet& sheet, int number, std::string& error) = 0;
  // After the last sheet; false with `error` set when the output cannot be completed.
  virtual bool finish(std::string& /*error*/) { return true; }
};

// Each sheet under its header "sheet N" on stdout.
std::unique_ptr<SheetOutput> text_output(const platform::CodePage& page);
// Each sheet as DIR/sheet-N.svg, the folder made when the first sheet comes.
std::unique_ptr<SheetOutput> svg_output(const std::string& directory,
                                        const platform::CodePage& page);
// All sheets as one PDF document at `path`, made when the first sheet comes.
std::unique_ptr<SheetOutput> pdf_output(const std::string& path, const PageLayout& layout);

}  // namespace paper
