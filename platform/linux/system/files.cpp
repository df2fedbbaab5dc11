// Reading files through the system's raw file services.
#include "platform/linux/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

int ReadOnlyFiles::open(const char* name) {
  int file = 0;
  while (file < OPEN_FILES && files_[file].is_open()) ++file;
  if (file == OPEN_FILES) return NO_FILE;
  // O_NONBLOCK: a FIFO without a writer opens at once instead of waiting for one. Only a
  // plain file is read: a FIFO, a terminal or a device counts as no file, and so does a
  // directory (which opens, but cannot be read).
  FileHandle opened(::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!opened.is_open()) return NO_FILE;
  struct stat status;
  if (::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode)) return NO_FILE;
  files_[file] = std::move(opened);
  return file;
}

int ReadOnlyFiles::read(int file, std::uint8_t* bytes, int count) {
  if (file < 0 || file >= OPEN_FILES || !files_[file].is_open() || count <= 0) return 0;
  ssize_t got;
  do {
    got = ::read(files_[file].get(), bytes, static_cast<std::size_t>(count));
  } while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<int>(got) : 0;
}

void ReadOnlyFiles::close(int file) {
  if (file >= 0 && file < OPEN_FILES) files_[file].reset();
}

}  // namespace platform
