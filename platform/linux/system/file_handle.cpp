// Closing an owned descriptor, and the reads and writes that go on until all is done.
#include "platform/linux/system/file_handle.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void FileHandle::reset(int descriptor) {
  // Resetting to the number already held must not close it, or the object would keep a dead
  // descriptor.
  if (descriptor_ >= 0 && descriptor_ != descriptor) ::close(descriptor_);
  descriptor_ = descriptor;
}

bool write_all(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, since retrying it might never end.
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool write_all_at(int descriptor, long offset, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::pwrite(descriptor, bytes, count, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    // pwrite leaves the file position alone, so the offset moves by hand: 10 bytes at 100 with 4
    // written go on with 6 at 104.
    offset += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

std::size_t read_all_at(int descriptor, long offset, char* bytes, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    ssize_t n = ::pread(descriptor, bytes + got, count - got, offset + static_cast<long>(got));
    if (n < 0 && errno == EINTR) continue;
    // End of file and an error both stop here; the bytes already read still count.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace platform
