// Closing an owned descriptor, and the write that writes everything.
#include "platform/file_handle.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void FileHandle::reset(int descriptor) {
  if (descriptor_ >= 0 && descriptor_ != descriptor) ::close(descriptor_);
  descriptor_ = descriptor;
}

bool write_all(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace platform
