// The program's own file: which file it runs from and the folder it lies in, where a byte of the
// loaded image lies in it, and whether a file holds this very build.
#pragma once

#include <cstddef>

#include "platform/linux/system/file_handle.h"
#include "platform/machine.h"

namespace platform {

// PATH_BYTES (platform/machine.h) is room for any path the system gives.

// The absolute path of the file the program was loaded from, symbolic links resolved, into
// `path` (NUL-terminated); false, with `path` empty, when the kernel does not say or the path
// does not fit. A file deleted or replaced since the start reads with " (deleted)" after it.
bool program_file_path(char* path, std::size_t size);

// The folder of `file_path` (everything before its last '/'; "/" for a file at the root)
// into `folder`; false, with `folder` empty, when there is no '/' or it does not fit.
bool folder_of(const char* file_path, char* folder, std::size_t size);

// The folder the program file lies in, into `folder`; false, with `folder` empty, when the
// kernel does not say or it does not fit.
bool program_folder(char* folder, std::size_t size);

// Room for a file name with its NUL, as the kernel allows them.
inline constexpr int FILE_NAME_BYTES = static_cast<int>(PATH_BYTES);

// The file offset from which the loader took the byte at `address` of the running program, or
// -1 when the byte is not file-backed data of the program's own image.
long own_image_file_offset(const void* address);

// Notes the path of the program's file as it is at the start (every symbolic link on the way
// resolved), so that a save that replaced the file finds it again by that path. Called once,
// first thing; a later call changes nothing.
void remember_program_file();

// The path of the program's file noted at the start (noted now, when it was not), into `name`
// of `size` bytes. False when the kernel did not say or the path does not fit. What lies at
// that path now is for the caller to check: a save may have replaced the file the program was
// loaded from, or someone else may have.
bool own_file_name(char* name, int size);

// True when the kernel started the program with borrowed rights: set-user-ID, set-group-ID or
// with file capabilities.
bool started_set_id();

// True when the open file holds, at their places, the same bytes as the program's read-only
// loaded segments in memory (its code and constants): it is a copy of this very build.
bool matches_own_image(int handle);
inline bool matches_own_image(const FileHandle& file) {
  return matches_own_image(file.get());
}

}  // namespace platform
