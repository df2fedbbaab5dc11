// The program's own file: where a byte of the loaded image lies in it, and the raw file
// services that change a few bytes of it.
#pragma once

#include <cstdint>

namespace platform {

// The file offset from which the loader took the byte at `address` of the running program, or
// -1 when the byte is not file-backed data of the program's own image.
long own_image_file_offset(const void* address);

enum class FileAccess : std::uint8_t {
  None,      // not opened: missing, read-only, not a plain file, or refused
  Writable,  // opened for reading and writing; bytes are written in place
  Running,   // a running program's file: opened for reading, changed only by replacing it
};

struct RawFile {
  int handle = -1;
  FileAccess access = FileAccess::None;
};

// A file that grants nobody write permission counts as read-only, also for the superuser.
RawFile open_settings_file(const char* name);
bool seek_file(RawFile& file, long offset);
int read_file_bytes(RawFile& file, char* bytes, int count);
// At the current position; true when every byte was written.
bool write_file_bytes(RawFile& file, const char* bytes, int count);
// Writes a complete copy of the open file, with `count` bytes at `offset` changed, beside it
// under a temporary name, flushes it to disk and renames it over `name`. On failure nothing is
// left behind and `name` is unchanged.
bool replace_file_bytes(RawFile& file, const char* name, long offset, const char* bytes, int count);
void close_file(RawFile& file);

}  // namespace platform
