// Writing the preview's sheets as they are finished, so a long stream costs no more memory than
// its longest sheet.
#include "tools/paper/output_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "paper/sheet_pdf.h"
#include "paper/sheet_svg.h"
#include "paper/sheet_text.h"

namespace paper {

namespace {

// Three outputs take finished sheets one at a time through put, and finish ends the run. Text goes
// straight to stdout and SVG opens and closes a file per sheet, so neither needs finish; the PDF
// keeps one open FILE and one writer from the first put until finish or destruction. The code page
// is held by reference, so it must outlive the output.
class TextOutput final : public SheetOutput {
 public:
  explicit TextOutput(const platform::CodePage& page) : page_(page) {}

  bool put(const Sheet& sheet, int number, std::string&) override {
    std::printf("sheet %d\n", number);
    std::fputs(sheet_text(sheet, page_).c_str(), stdout);
    return true;
  }

 private:
  const platform::CodePage& page_;
};

class SvgOutput final : public SheetOutput {
 public:
  SvgOutput(std::string directory, const platform::CodePage& page)
      : directory_(std::move(directory)), page_(page) {}

  // The directory is made only with sheet 1, so numbering must start there unless it already
  // exists. Sheet 3 in "out" becomes out/sheet-3.svg.
  bool put(const Sheet& sheet, int number, std::string& error) override {
    if (number == 1) {
      std::error_code code;
      std::filesystem::create_directories(directory_, code);
      if (code) {
        error = "cannot make directory " + directory_ + ": " + code.message();
        return false;
      }
    }
    const std::string path = directory_ + "/sheet-" + std::to_string(number) + ".svg";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << sheet_svg(sheet, number, page_);
    // Closing flushes what is still buffered, so the test below also catches a disk that filled up
    // late.
    out.close();
    if (!out) {
      error = "cannot write " + path;
      return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
  }

 private:
  std::string directory_;
  const platform::CodePage& page_;
};

class PdfOutput final : public SheetOutput {
 public:
  PdfOutput(std::string path, const PageLayout& layout) : path_(std::move(path)), layout_(layout) {}
  // Matters when finish was not reached. The writer was given file_ as its closure, so it goes
  // first, while the FILE is still open.
  ~PdfOutput() override {
    writer_.reset();
    if (file_ != nullptr) std::fclose(file_);
  }
  PdfOutput(const PdfOutput&) = delete;
  PdfOutput& operator=(const PdfOutput&) = delete;

  bool put(const Sheet& sheet, int, std::string& error) override {
    if (!writer_) {
      file_ = std::fopen(path_.c_str(), "wb");
      if (file_ == nullptr) {
        error = "cannot write " + path_;
        return false;
      }
      writer_ = std::make_unique<SheetPdfWriter>(layout_, to_file, file_);
    }
    // Keeps the minimum over the document: scales of 0.95 and then 0.8 leave 0.8.
    smallest_ = std::min(smallest_, writer_->add_sheet(sheet).scale);
    return true;
  }

  // Without a writer no sheet came, so no file is made and that counts as success.
  bool finish(std::string& error) override {
    if (!writer_) return true;
    bool written = writer_->finish(error);
    writer_.reset();
    // The FILE is closed even after a failed write, but a close error is reported only if the
    // writer had succeeded, so the first reason is kept.
    if (std::fclose(file_) != 0 && written) {
      error = "cannot write the PDF";
      written = false;
    }
    // Keeps the destructor from closing the FILE a second time.
    file_ = nullptr;
    if (!written) {
      error = "cannot write " + path_ + ": " + error;
      return false;
    }
    std::printf("%s\n", path_.c_str());
    // Rounded down, so 0.999 reads as 99% and not as full size.
    if (smallest_ < 1)
      std::fprintf(stderr,
                   "%s: sheets that did not fit the paper were drawn smaller, down to %.0f%%\n",
                   path_.c_str(), std::floor(smallest_ * 100));
    return true;
  }

 private:
  // The writer's sink: the FILE comes back as the closure, and a short write counts as failure.
  static bool to_file(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length;
  }

  std::string path_;
  // A copy, but its code_page is still a pointer to the caller's page.
  PageLayout layout_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<SheetPdfWriter> writer_;
  double smallest_ = 1;  // the smallest a sheet was drawn to fit the paper
};

}  // namespace

std::unique_ptr<SheetOutput> text_output(const platform::CodePage& page) {
  return std::make_unique<TextOutput>(page);
}

std::unique_ptr<SheetOutput> svg_output(const std::string& directory,
                                        const platform::CodePage& page) {
  return std::make_unique<SvgOutput>(directory, page);
}

std::unique_ptr<SheetOutput> pdf_output(const std::string& path, const PageLayout& layout) {
  return std::make_unique<PdfOutput>(path, layout);
}

}  // namespace paper
