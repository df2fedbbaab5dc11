// The program's own file on Linux: its loaded ELF segments, and raw file access to it.
#include "platform/own_executable.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Carries the question and the reply through the void pointer of dl_iterate_phdr; file_offset
// stays -1 when no file-backed part of a segment holds the address.
struct ImageLookup {
  std::uintptr_t address;
  long file_offset = -1;
};

// The first object the dynamic linker reports is the program itself.
int find_in_program_image(dl_phdr_info* info, std::size_t, void* data) {
  auto* lookup = static_cast<ImageLookup*>(data);
  // Segment headers give addresses as linked, so the load base comes off first: 0x555555557010
  // loaded at 0x555555554000 becomes 0x3010. With p_vaddr 0x3000 and p_offset 0x2000 that lies at
  // file offset 0x2010.
  std::uintptr_t image_address = lookup->address - info->dlpi_addr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    // Only the part of a segment that comes from the file counts; the rest is zeroed memory.
    if (image_address >= segment.p_vaddr && image_address < segment.p_vaddr + segment.p_filesz) {
      lookup->file_offset = static_cast<long>(segment.p_offset + (image_address - segment.p_vaddr));
      break;
    }
  }
  // A nonzero return stops the walk, so shared libraries are not searched.
  return 1;
}

int open_without_interrupts(const char* name, int flags) {
  int handle;
  do handle = ::open(name, flags | O_CLOEXEC);
  while (handle < 0 && errno == EINTR);
  return handle;
}

// A write may take only part of the bytes, so the rest is offered again until none is left; an
// interrupted write is repeated.
bool write_all(int handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(handle, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies the whole source into the target, with the changed bytes laid over their place.
bool copy_with_change(int source, int target, off_t size, long offset, const char* bytes,
                      int count) {
  // Static, to keep 64 KiB off the stack; calls share it, so copies must run one at a time.
  static char buffer[1 << 16];
  off_t done = 0;
  while (done < size) {
    // pread leaves the handle's own position where seek_file put it.
    ssize_t got = ::pread(source, buffer, sizeof buffer, done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    // Each byte is placed by itself because the change may straddle two chunks: with offset 65534
    // and count 4, two bytes end the first full chunk and two begin the next.
    for (int i = 0; i < count; ++i) {
      off_t at = offset + i;
      if (at >= done && at < done + got) buffer[at - done] = bytes[i];
    }
    if (!write_all(target, buffer, static_cast<std::size_t>(got))) return false;
    done += got;
  }
  return true;
}

// The directory part of `name` with a trailing slash, or nothing for a bare name.
std::size_t directory_length(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash == nullptr ? 0 : static_cast<std::size_t>(slash - name + 1);
}

// Makes the rename itself last through a power loss. A failure here is passed over, since the new
// file is already in place.
void flush_directory(const char* name) {
  char directory[4096];
  std::size_t length = directory_length(name);
  if (length >= sizeof directory) return;
  if (length == 0) {
    std::strcpy(directory, ".");
  } else {
    std::memcpy(directory, name, length);
    directory[length] = 0;
  }
  int handle = open_without_interrupts(directory, O_RDONLY | O_DIRECTORY);
  if (handle < 0) return;
  ::fsync(handle);
  ::close(handle);
}

}  // namespace

long own_image_file_offset(const void* address) {
  ImageLookup lookup{reinterpret_cast<std::uintptr_t>(address)};
  dl_iterate_phdr(find_in_program_image, &lookup);
  return lookup.file_offset;
}

RawFile open_settings_file(const char* name) {
  RawFile file;
  struct stat status;
  if (::stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return file;
  // The superuser could open even a write-protected file for writing, so the mode bits are asked:
  // with no write bit set for anyone, the file is left alone.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return file;
  file.handle = open_without_interrupts(name, O_RDWR);
  if (file.handle >= 0) {
    file.access = FileAccess::Writable;
    return file;
  }
  // Linux refuses to open a program for writing while it runs. It is then opened for reading and
  // marked Running, which write_file_bytes turns down but replace_file_bytes can work from.
  if (errno != ETXTBSY) return file;
  file.handle = open_without_interrupts(name, O_RDONLY);
  if (file.handle >= 0) file.access = FileAccess::Running;
  return file;
}

bool seek_file(RawFile& file, long offset) {
  return file.handle >= 0 && ::lseek(file.handle, offset, SEEK_SET) == offset;
}

// Gathers short reads; a result below `count` means the end of the file or an error.
int read_file_bytes(RawFile& file, char* bytes, int count) {
  int got = 0;
  while (got < count) {
    ssize_t n = ::read(file.handle, bytes + got, static_cast<std::size_t>(count - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<int>(n);
  }
  return got;
}

bool write_file_bytes(RawFile& file, const char* bytes, int count) {
  return file.access == FileAccess::Writable &&
         write_all(file.handle, bytes, static_cast<std::size_t>(count));
}

bool replace_file_bytes(RawFile& file, const char* name, long offset, const char* bytes,
                        int count) {
  struct stat status;
  if (file.handle < 0 || ::fstat(file.handle, &status) != 0) return false;
  if (offset < 0 || offset + count > status.st_size) return false;
  char temporary[4096];
  std::size_t length = directory_length(name);
  // The copy sits beside the original, as rename cannot cross file systems: "/opt/x/prog" gives
  // "/opt/x/.prog.XXXXXX".
  int made = std::snprintf(temporary, sizeof temporary, "%.*s.%s.XXXXXX", static_cast<int>(length),
                           name, name + length);
  if (made < 0 || static_cast<std::size_t>(made) >= sizeof temporary) return false;
  int copy = ::mkostemp(temporary, O_CLOEXEC);
  if (copy < 0) return false;
  // Only the superuser can hand the copy to the original's owner; anyone else's copy is their
  // own, which the kernel does not let them change.
  if (::fchown(copy, status.st_uid, status.st_gid) != 0) {
  }
  // The mode is set after the writing and the change of owner, which can both clear set-user-ID
  // bits. The sync comes before the rename, so the name never leads to data not yet on disk.
  bool done = copy_with_change(file.handle, copy, status.st_size, offset, bytes, count) &&
              ::fchmod(copy, status.st_mode & 07777) == 0 && ::fsync(copy) == 0;
  done = ::close(copy) == 0 && done;
  // The name switches to the copy in one step; `file.handle` still refers to the old file
  // afterwards.
  if (done) done = ::rename(temporary, name) == 0;
  if (!done) {
    ::unlink(temporary);
    return false;
  }
  flush_directory(name);
  return true;
}

void close_file(RawFile& file) {
  if (file.handle >= 0) ::close(file.handle);
  file.handle = -1;
  file.access = FileAccess::None;
}

}  // namespace platform
