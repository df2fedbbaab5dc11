// The fuzz target: any bytes, read as a session at the keyboard with a printer that refuses
// when the bytes say so, run through the whole program. A broken rule between keys, an end
// with a code other than 0, a crash, a hang or a bad memory access is a finding.
#include <cstdio>
#include <cstdlib>

#include "key_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyStream stream = decode_key_stream(data, size);
  // RIBBONET_FUZZ_SHOW=1 writes each session down, to turn a finding into a test.
  static const bool show = std::getenv("RIBBONET_FUZZ_SHOW") != nullptr;
  if (show) std::fprintf(stderr, "%s\n", describe(stream).c_str());
  SessionOutcome outcome = run_key_stream(stream);
  if (!outcome.broken.empty()) {
    std::fprintf(stderr, "broken: %s\nsession: %s\n", outcome.broken.c_str(),
                 describe(stream).c_str());
    std::abort();
  }
  return 0;
}
