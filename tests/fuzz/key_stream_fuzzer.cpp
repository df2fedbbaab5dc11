// The fuzz target: any bytes, read as a session at the keyboard with a printer that refuses
// when the bytes say so, run through the whole program. A broken rule between keys, an end
// with a code other than 0, a crash, a hang or a bad memory access is a finding.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "key_stream.h"

namespace {

// fuzz.sh starts the fuzzer in a folder holding two more: one with copies of the program's
// file and the manual, one empty. Elsewhere the session runs where it was started.
struct WorkingFolders {
  std::string with_files;
  std::string without_files;
  bool present = false;
};

WorkingFolders find_working_folders() {
  WorkingFolders folders;
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) return folders;
  folders.with_files = std::string(here) + "/with_files";
  folders.without_files = std::string(here) + "/without_files";
  folders.present = access(folders.with_files.c_str(), F_OK) == 0 &&
                    access(folders.without_files.c_str(), F_OK) == 0;
  return folders;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const WorkingFolders folders = find_working_folders();
  // RIBBONET_FUZZ_SHOW=1 writes each session down, to turn a finding into a test.
  static const bool show = std::getenv("RIBBONET_FUZZ_SHOW") != nullptr;
  KeyStream stream = decode_key_stream(data, size);
  if (show) std::fprintf(stderr, "%s\n", describe(stream).c_str());
  if (folders.present &&
      chdir((stream.program_files ? folders.with_files : folders.without_files).c_str()) != 0)
    std::abort();
  SessionOutcome outcome = run_key_stream(stream);
  if (!outcome.broken.empty()) {
    std::fprintf(stderr, "broken: %s\nsession: %s\n", outcome.broken.c_str(),
                 describe(stream).c_str());
    std::abort();
  }
  return 0;
}
