// Raw access to the file the settings are kept in: a few bytes changed in place, or the whole
// file replaced by a changed copy when it is a running program's.
#pragma once

#include <cstdint>

#include "platform/linux/system/file_handle.h"

namespace platform {

enum class FileAccess : std::uint8_t {
  None,      // not opened: missing, read-only, not a plain file, or refused
  Writable,  // opened for reading and writing; bytes are written in place
  Running,   // a running program's file: opened for reading, changed only by replacing it
};

// Closed when it goes out of scope.
struct RawFile {
  FileHandle handle;
  FileAccess access = FileAccess::None;
};

// A file that grants nobody write permission counts as read-only, also for the superuser.
RawFile open_settings_file(const char* name);
// Reads `count` bytes from `offset`; the count read, less at the file's end or on an error.
int read_file_bytes(RawFile& file, long offset, char* bytes, int count);
inline constexpr int MAX_CHANGED_BYTES = 16;

// Writes `count` bytes (at most MAX_CHANGED_BYTES) at `offset` in place and flushes them to
// disk; true when all of it worked, else the old bytes are written back. What the kernel takes away
// from a written file (set-id bits, file capabilities) is given back.
bool write_file_bytes(RawFile& file, long offset, const char* bytes, int count);
// Makes a complete copy of the open file with `count` bytes at `offset` changed, with the
// original's owner, group, mode and extended attributes, flushes it to disk and renames it over
// `name` (through any symbolic link, to the file it leads to). The copy has no name until it is
// complete; a copy left behind by a save that was killed is removed by the next. A file with
// more than one link is refused, as is anything that cannot be kept. On failure `name` is
// unchanged and nothing is left behind.
bool replace_file_bytes(RawFile& file, const char* name, long offset, const char* bytes, int count);
void close_file(RawFile& file);

}  // namespace platform
