// The paper preview: shows the sheets an impact printer would make of the typewriter's stream.
#include <cstdio>
#include <string>

#include "paper/paper_model.h"
#include "paper/sheet_pdf.h"
#include "paper/sheet_text.h"
#include "tools/paper/follow_view.h"
#include "tools/paper/output_files.h"
#include "tools/paper/paper_options.h"
#include "tools/paper/stray_report.h"
#include "tools/paper/stream_input.h"

namespace {

// Says so when the stream leaves no sheet; true when there are sheets to show.
bool has_sheets(const paper::PaperModel& model, const std::string& file) {
  if (model.sheet_count() > 0) return true;
  std::string name = paper::stream_name(file);
  if (model.bytes_fed() == 0)
    std::printf("no sheet: %s is empty\n", name.c_str());
  else
    std::printf("no sheet: nothing was struck in %s and no sheet was fed out\n", name.c_str());
  return false;
}

bool write_pdf(const paper::PaperModel& model, const std::string& path, std::string& error) {
  std::string pdf;
  return paper::paper_pdf(model, pdf, error) && paper::write_output_file(path, pdf, error);
}

int show_sheets(const paper::Options& options) {
  std::string bytes, error;
  if (!paper::read_stream(options.file, bytes, error)) {
    std::fprintf(stderr, "ribbonet-paper: %s\n", error.c_str());
    return 1;
  }
  paper::PaperModel model;
  model.feed(bytes);
  if (has_sheets(model, options.file)) {
    if (options.action == paper::Action::WriteSvg || options.action == paper::Action::WritePdf) {
      bool written = options.action == paper::Action::WriteSvg
                         ? paper::write_svg_sheets(model, options.svg_directory, error)
                         : write_pdf(model, options.pdf_file, error);
      if (!written) {
        std::fprintf(stderr, "ribbonet-paper: %s\n", error.c_str());
        return 1;
      }
    } else {
      std::fputs(paper::paper_text(model).c_str(), stdout);
    }
  }
  paper::report_strays(model, options.verbose);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  paper::Options options;
  std::string error;
  if (!paper::parse_options(argc, argv, options, error)) {
    std::fprintf(stderr, "ribbonet-paper: %s (try --help)\n", error.c_str());
    return 2;
  }
  switch (options.action) {
    case paper::Action::ShowHelp:
      std::fputs(paper::help_text(), stdout);
      return 0;
    case paper::Action::ShowVersion:
      std::printf("ribbonet-paper %s\n", RIBBONET_VERSION);
      return 0;
    case paper::Action::Follow:
      return paper::follow_stream(options.file, options.verbose);
    case paper::Action::ShowText:
    case paper::Action::WriteSvg:
    case paper::Action::WritePdf:
      return show_sheets(options);
  }
  return 2;
}
