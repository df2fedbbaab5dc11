// Where the running program's own file lies, as the kernel tells it.
#pragma once

#include <cstddef>

namespace platform {

inline constexpr std::size_t PATH_BYTES = 4096;  // room for any path the system gives

// The absolute path of the file the program was loaded from, symbolic links resolved, into
// `path` (NUL-terminated); false, with `path` empty, when the kernel does not say or the path
// does not fit. A file deleted or replaced since the start reads with " (deleted)" after it.
bool program_file_path(char* path, std::size_t size);

// The folder part of `file_path` (everything before its last '/'; "/" for a file at the root)
// into `folder`; false, with `folder` empty, when there is no '/' or it does not fit.
bool folder_of(const char* file_path, char* folder, std::size_t size);

}  // namespace platform
