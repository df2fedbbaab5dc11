// Writing held sheets as PDF files, never over an existing file nor through a symbolic link,
// readable by the user alone: what was typed may be private.
#include "queue/held_sheet_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/linux/system/file_handle.h"

namespace queue {

namespace {

constexpr int MOST_TRIES = 10000;

// The first free name in the folder; false when the folder takes no file at all.
bool keep_in(const std::filesystem::path& folder, std::string_view pdf, const char* port_name,
             std::string& path) {
  for (int number = 1; number <= MOST_TRIES; ++number) {
    std::filesystem::path candidate = folder / ("RIBBONET-" + std::string(port_name) + "-sheet-" +
                                                std::to_string(number) + ".pdf");
    const int fd =
        open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    bool written = platform::write_all(fd, pdf.data(), pdf.size());
    written = close(fd) == 0 && written;
    if (!written) {
      unlink(candidate.c_str());
      return false;
    }
    path = candidate.string();
    return true;
  }
  return false;
}

}  // namespace

bool keep_held_sheet(std::string_view pdf, const char* port_name, std::string& path) {
  std::error_code code;
  std::filesystem::path here = std::filesystem::current_path(code);
  if (!code && keep_in(here, pdf, port_name, path)) return true;
  // $TMPDIR may name a folder that is not there, or one this user cannot write in: /tmp then.
  const char* temporary = std::getenv("TMPDIR");
  if (temporary != nullptr && temporary[0] != '\0' && keep_in(temporary, pdf, port_name, path))
    return true;
  return keep_in("/tmp", pdf, port_name, path);
}

}  // namespace queue
