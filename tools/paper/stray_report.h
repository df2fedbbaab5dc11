// Telling the user about the control bytes the paper did not act on.
#pragma once

#include "paper/paper_model.h"

namespace paper {

// On stderr: how many were left out, and with `verbose` each one with its offset.
void report_strays(const PaperModel& model, bool verbose);

}  // namespace paper
