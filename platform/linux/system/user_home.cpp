// The running user's home folder and the files read there.
#include "platform/linux/system/user_home.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/system/file_attributes.h"
#include "platform/linux/system/file_handle.h"

namespace platform {

namespace {

bool is_absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

bool own_folder(const char* path) {
  struct stat status;
  return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

bool user_home(char* folder, std::size_t size, bool& from_home) {
  from_home = false;
  if (size == 0) return false;
  folder[0] = '\0';
  // The password database's entry is copied into buffers of this call's own: the queue ports
  // ask for the home beside the key loop.
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  const char* own_home = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      is_absolute(found->pw_dir))
    own_home = found->pw_dir;
  const char* home = ::secure_getenv("HOME");
  from_home = is_absolute(home) &&
              (own_folder(home) || (own_home != nullptr && std::strcmp(home, own_home) == 0));
  if (!from_home) home = own_home;
  if (home == nullptr) return false;
  const int made = std::snprintf(folder, size, "%s", home);
  if (made > 0 && static_cast<std::size_t>(made) < size) return true;
  folder[0] = '\0';
  from_home = false;
  return false;
}

int open_believed_file(const char* path) {
  int handle;
  do handle = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  while (handle < 0 && errno == EINTR);
  FileHandle file(handle);
  if (!file.is_open()) return -1;
  struct stat status;
  if (::fstat(file.get(), &status) != 0 || not_regular_reason(status) != nullptr ||
      distrust_reason(status) != nullptr)
    return -1;
  // Read as an ordinary file from here on.
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return -1;
  return file.release();
}

}  // namespace platform
