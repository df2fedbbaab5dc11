// The program's own file on Linux, through /proc/self/exe.
#include "platform/program_location.h"

#include <unistd.h>

#include <cstring>

namespace platform {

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

}  // namespace platform
