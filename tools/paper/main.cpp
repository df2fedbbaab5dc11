// The paper preview: shows the sheets an impact printer would make of the typewriter's stream.
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "paper/paper_model.h"
#include "tools/paper/follow_view.h"
#include "tools/paper/output_files.h"
#include "tools/paper/paper_options.h"
#include "tools/paper/stray_report.h"
#include "tools/paper/stream_input.h"

namespace {

constexpr int KEPT_FREE_BYTES = 16 << 20;

// Says so when the stream left no sheet.
void say_no_sheet(const paper::PaperModel& model, const std::string& file) {
  std::string name = paper::stream_name(file);
  if (model.bytes_fed() == 0)
    std::printf("no sheet: %s is empty\n", name.c_str());
  else
    std::printf("no sheet: nothing was struck in %s and no sheet was fed out\n", name.c_str());
}

std::unique_ptr<paper::SheetOutput> output_for(const paper::Options& options) {
  paper::PageLayout layout = paper::edge_layout(options.paper);
  layout.code_page = &options.code_page;
  switch (options.action) {
    case paper::Action::WriteSvg:
      return paper::svg_output(options.svg_directory, options.code_page);
    case paper::Action::WritePdf:
      return paper::pdf_output(options.pdf_file, layout);
    default:
      return paper::text_output(options.code_page);
  }
}

// The stream is played a piece at a time; each sheet goes out as soon as the paper has left it
// and is then forgotten, so only the sheet being printed is held.
int show_sheets(const paper::Options& options) {
  paper::PaperModel model;
  model.keep_stray_list(options.verbose);
  std::unique_ptr<paper::SheetOutput> output = output_for(options);
  int shown = 0;
  std::string error, output_error;
  auto show_up_to = [&](int end) {
    for (; shown < end; ++shown)
      if (!output->put(model.sheet(shown), shown + 1, output_error)) return false;
    model.forget_finished_sheets();
    return true;
  };
  auto take = [&](std::string_view piece) {
    model.feed(piece);
    return show_up_to(model.head().sheet);
  };
  const bool read = paper::read_stream(options.file, take, error);
  if (read && output_error.empty() && show_up_to(model.sheet_count())) output->finish(output_error);
  if (!output_error.empty()) {
    std::fprintf(stderr, "ribbonet-paper: %s\n", output_error.c_str());
    return 1;
  }
  if (!read) {
    std::fprintf(stderr, "ribbonet-paper: %s\n", error.c_str());
    return 1;
  }
  if (model.sheet_count() == 0) say_no_sheet(model, options.file);
  paper::report_strays(model, options.verbose);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing a page takes and gives back the same few hundred kilobytes; keeping them saves
  // asking the kernel for them again on every page.
  mallopt(M_TRIM_THRESHOLD, KEPT_FREE_BYTES);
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
      return paper::follow_stream(options.file, options.verbose, options.code_page);
    case paper::Action::ShowText:
    case paper::Action::WriteSvg:
    case paper::Action::WritePdf:
      return show_sheets(options);
  }
  return 2;
}
