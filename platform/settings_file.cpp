// Opening the settings' file and changing bytes of it in place.
#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/file_attributes.h"

namespace platform {

namespace {

// An open cut short by a signal is tried again; any other failure comes back as a negative handle
// with the reason in errno, which open_settings_file reads to tell a running program's file apart.
int open_without_interrupts(const char* name, int flags) {
  int handle;
  do handle = ::open(name, flags | O_CLOEXEC);
  while (handle < 0 && errno == EINTR);
  return handle;
}

// pwrite may take fewer bytes than asked, so the loop goes on from `done`. On false, some of the
// bytes may already be in the file.
bool write_at(int handle, long offset, const char* bytes, int count) {
  int done = 0;
  while (done < count) {
    ssize_t n =
        ::pwrite(handle, bytes + done, static_cast<std::size_t>(count - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<int>(n);
  }
  return true;
}

}  // namespace

RawFile open_settings_file(const char* name) {
  RawFile file;
  struct stat status;
  if (::stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return file;
  // A privileged user could open such a file for writing all the same, so the mode itself is
  // asked: with no write bit for anyone the file stays unopened.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return file;
  file.handle.reset(open_without_interrupts(name, O_RDWR));
  if (file.handle.is_open()) {
    file.access = FileAccess::Writable;
    return file;
  }
  // The kernel refuses to open a program for writing while it runs. It is then opened for reading
  // only, and as Running is not Writable, write_file_bytes refuses it.
  if (errno != ETXTBSY) return file;
  file.handle.reset(open_without_interrupts(name, O_RDONLY));
  if (file.handle.is_open()) file.access = FileAccess::Running;
  return file;
}

bool seek_file(RawFile& file, long offset) {
  return file.handle.is_open() && ::lseek(file.handle.get(), offset, SEEK_SET) == offset;
}

int read_file_bytes(RawFile& file, char* bytes, int count) {
  int got = 0;
  while (got < count) {
    ssize_t n = ::read(file.handle.get(), bytes + got, static_cast<std::size_t>(count - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<int>(n);
  }
  return got;
}

bool write_file_bytes(RawFile& file, long offset, const char* bytes, int count) {
  if (file.access != FileAccess::Writable || offset < 0 || count > MAX_CHANGED_BYTES) return false;
  char old[MAX_CHANGED_BYTES];
  // The old bytes must all be there, so a change never makes the file longer: 8 bytes at offset
  // 100 of a 104-byte file read back as 4 and are refused.
  if (::pread(file.handle.get(), old, static_cast<std::size_t>(count), offset) != count)
    return false;
  // Taken before the first write, since both the normal path and the undoing below restore from
  // it; fsync comes last so that it covers the restored state too.
  WriteDroppedAttributes kept = note_write_dropped(file.handle.get());
  if (write_at(file.handle.get(), offset, bytes, count) &&
      restore_write_dropped(file.handle.get(), kept) && ::fsync(file.handle.get()) == 0)
    return true;
  // Not on the disk for sure: the file is to read as it did, as far as it still can.
  write_at(file.handle.get(), offset, old, count);
  restore_write_dropped(file.handle.get(), kept);
  return false;
}

void close_file(RawFile& file) {
  file.handle.reset();
  file.access = FileAccess::None;
}

}  // namespace platform
