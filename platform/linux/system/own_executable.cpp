// The program's own file on Linux: the kernel names it, and the loaded ELF segments say where
// each byte of the image came from.
#include "platform/linux/system/own_executable.h"

#include <elf.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

struct ImageLookup {
  std::uintptr_t address;
  long file_offset = -1;
};

// The first object the dynamic linker reports is the program itself.
int find_in_program_image(dl_phdr_info* info, std::size_t, void* data) {
  auto* lookup = static_cast<ImageLookup*>(data);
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
  return 1;
}

// Byte by byte and unchecked by the address sanitizer: a segment holds the gaps it keeps
// between constants, which are the file's bytes all the same.
__attribute__((no_sanitize("address"))) bool same_bytes(const char* a, const char* b,
                                                        std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Compares the file's bytes from `offset` on with `count` bytes of memory.
bool file_equals_memory(int handle, off_t offset, const char* memory, std::size_t count) {
  static char buffer[1 << 16];
  while (count > 0) {
    std::size_t want = count < sizeof buffer ? count : sizeof buffer;
    if (read_all_at(handle, static_cast<long>(offset), buffer, want) != want ||
        !same_bytes(buffer, memory, want))
      return false;
    offset += static_cast<off_t>(want);
    memory += want;
    count -= want;
  }
  return true;
}

struct ImageCheck {
  int handle;
  bool same = false;
};

// The segments the loader mapped without write access hold exactly the file's bytes for as
// long as the program runs; the writable ones change as it works.
int compare_read_only_segments(dl_phdr_info* info, std::size_t, void* data) {
  auto* check = static_cast<ImageCheck*>(data);
  bool compared = false;
  check->same = true;
  for (int i = 0; i < info->dlpi_phnum && check->same; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0 || (segment.p_flags & PF_R) == 0)
      continue;
    const char* memory = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
    check->same = file_equals_memory(check->handle, static_cast<off_t>(segment.p_offset), memory,
                                     segment.p_filesz);
    compared = true;
  }
  check->same = check->same && compared;
  return 1;
}

}  // namespace

long own_image_file_offset(const void* address) {
  ImageLookup lookup{reinterpret_cast<std::uintptr_t>(address)};
  dl_iterate_phdr(find_in_program_image, &lookup);
  return lookup.file_offset;
}

namespace {

// The program's file as it was named at the start; empty when the kernel did not say.
char started_from[PATH_BYTES];
bool started_from_noted = false;

}  // namespace

void remember_program_file() {
  if (started_from_noted) return;
  started_from_noted = true;
  program_file_path(started_from, sizeof started_from);
}

bool own_file_name(char* name, int size) {
  remember_program_file();
  std::size_t length = std::strlen(started_from);
  if (length == 0 || size < 1 || length + 1 > static_cast<std::size_t>(size)) return false;
  std::memcpy(name, started_from, length + 1);
  return true;
}

bool started_set_id() {
  return ::getauxval(AT_SECURE) != 0;
}

bool matches_own_image(int handle) {
  ImageCheck check{handle};
  dl_iterate_phdr(compare_read_only_segments, &check);
  return check.same;
}

bool program_file_path(char* path, std::size_t size) {
  if (size == 0) return false;
  path[0] = '\0';
  ssize_t length = ::readlink("/proc/self/exe", path, size);
  // A full buffer may hold a cut-off path: readlink does not say.
  if (length <= 0 || static_cast<std::size_t>(length) >= size || path[0] != '/') {
    path[0] = '\0';
    return false;
  }
  path[length] = '\0';
  return true;
}

bool folder_of(const char* file_path, char* folder, std::size_t size) {
  if (size == 0) return false;
  folder[0] = '\0';
  const char* slash = std::strrchr(file_path, '/');
  if (slash == nullptr) return false;
  std::size_t length = slash == file_path ? 1 : static_cast<std::size_t>(slash - file_path);
  if (length >= size) return false;
  std::memcpy(folder, file_path, length);
  folder[length] = '\0';
  return true;
}

bool program_folder(char* folder, std::size_t size) {
  // The path noted at the start: a save may since have replaced the file the kernel names.
  remember_program_file();
  if (started_from[0] != '\0') return folder_of(started_from, folder, size);
  if (size > 0) folder[0] = '\0';
  return false;
}

}  // namespace platform
