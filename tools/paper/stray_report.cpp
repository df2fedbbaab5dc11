// The count of left-out control bytes, and their list when asked for.
#include "tools/paper/stray_report.h"

#include <cstdio>

namespace paper {

void report_strays(const PaperModel& model, bool verbose) {
  const std::size_t count = model.stray_count();
  if (count == 0) return;
  std::fprintf(stderr, "ribbonet-paper: %zu control byte%s left out of the sheets%s\n", count,
               count == 1 ? "" : "s", verbose ? ":" : " (--verbose lists them)");
  if (!verbose) return;
  for (const StrayControl& stray : model.stray_controls())
    std::fprintf(stderr, "  offset %zu: byte %u (0x%02X)\n", stray.offset,
                 static_cast<unsigned>(stray.byte), static_cast<unsigned>(stray.byte));
}

}  // namespace paper
