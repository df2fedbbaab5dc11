// The program's own file: which file it runs from, where a byte of the loaded image lies in
// it, and whether a file holds this very build.
#pragma once

#include "platform/file_handle.h"
#include "platform/program_location.h"

namespace platform {

// Room for a file name with its NUL, as the kernel allows them.
inline constexpr int FILE_NAME_BYTES = static_cast<int>(PATH_BYTES);

// The file offset from which the loader took the byte at `address` of the running program, or
// -1 when the byte is not file-backed data of the program's own image.
long own_image_file_offset(const void* address);

// The name of the file the program is running from, as the kernel knows it (every symbolic
// link on the way resolved), into `name` of `size` bytes. False when the file was deleted or
// another file took its name since the program started: that one is not ours to change.
bool own_file_name(char* name, int size);

// True when the open file holds, at their places, the same bytes as the program's read-only
// loaded segments in memory (its code and constants): it is a copy of this very build.
bool matches_own_image(int handle);
inline bool matches_own_image(const FileHandle& file) {
  return matches_own_image(file.get());
}

}  // namespace platform
