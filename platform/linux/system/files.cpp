// Reading files through the system's raw file services.
#include "platform/linux/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool open_read_only(ReadOnlyFile& file, const char* name) {
  file.filled = 0;
  file.next = 0;
  file.exhausted = false;
  // O_NONBLOCK: a FIFO without a writer opens at once instead of waiting for one. Only a
  // plain file is read: a FIFO, a terminal or a device counts as no file, and so does a
  // directory (which opens, but cannot be read).
  file.descriptor.reset(::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.descriptor.is_open()) return false;
  struct stat status;
  if (::fstat(file.descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    close_file(file);
    return false;
  }
  return true;
}

int read_byte(ReadOnlyFile& file) {
  if (file.next == file.filled) {
    if (file.exhausted || !file.descriptor.is_open()) return -1;
    ssize_t got;
    do {
      got = ::read(file.descriptor.get(), file.buffer, sizeof file.buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      file.exhausted = true;
      return -1;
    }
    file.filled = static_cast<int>(got);
    file.next = 0;
  }
  return file.buffer[file.next++];
}

void close_file(ReadOnlyFile& file) {
  file.descriptor.reset();
  file.filled = 0;
  file.next = 0;
}

}  // namespace platform
