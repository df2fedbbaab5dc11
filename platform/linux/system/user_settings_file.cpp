// The user's own settings file on Linux: found from XDG_CONFIG_HOME or the home folder, read
// once, and replaced whole by a flushed file of the same folder when it is written.
#include "platform/linux/system/user_settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/system/file_handle.h"
#include "platform/linux/system/own_executable.h"

namespace platform {

namespace {

constexpr const char* FOLDER_NAME = "ribbonette";
constexpr const char* FILE_NAME = "settings";

// The file's whole text; the first line is the format's mark, %c the port digit and the letter.
constexpr const char* SETTINGS_TEXT = "ribbonette settings 1\nport_code=%c\nprinter_type=%c\n";
constexpr std::size_t TEXT_BYTES = 49;   // the text with its two values, no NUL
constexpr std::size_t PORT_AT = 32;      // where the port digit stands in it
constexpr std::size_t LETTER_AT = 47;    // where the printer letter stands in it
constexpr std::size_t MOST_BYTES = 256;  // more than any file of this format holds

bool is_absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// The folder the user's configuration lives in: XDG_CONFIG_HOME when it is absolute (a
// relative one is to be ignored), else .config in the home folder.
bool config_home(char* folder, std::size_t size) {
  const char* configured = ::secure_getenv("XDG_CONFIG_HOME");
  int made = -1;
  if (is_absolute(configured)) {
    made = std::snprintf(folder, size, "%s", configured);
  } else {
    const char* home = ::secure_getenv("HOME");
    if (!is_absolute(home)) {
      const passwd* entry = ::getpwuid(::getuid());
      home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (is_absolute(home)) made = std::snprintf(folder, size, "%s/.config", home);
  }
  return made > 0 && static_cast<std::size_t>(made) < size;
}

// Makes `folder` with mode 0700 when it is missing, and its parent before it when that is
// missing too (the configuration folder, for a user who has none yet).
bool make_folder(char* folder, int parents) {
  if (::mkdir(folder, 0700) == 0 || errno == EEXIST) {
    struct stat status;
    return ::stat(folder, &status) == 0 && S_ISDIR(status.st_mode);
  }
  if (errno != ENOENT || parents == 0) return false;
  char* slash = std::strrchr(folder, '/');
  if (slash == nullptr || slash == folder) return false;
  *slash = '\0';
  bool parent = make_folder(folder, parents - 1);
  *slash = '/';
  return parent && (::mkdir(folder, 0700) == 0 || errno == EEXIST);
}

int open_without_interrupts(const char* name, int flags, mode_t mode = 0) {
  int handle;
  do handle = ::open(name, flags | O_CLOEXEC, mode);
  while (handle < 0 && errno == EINTR);
  return handle;
}

}  // namespace

bool user_settings_path(char* path, std::size_t size) {
  if (size == 0) return false;
  path[0] = '\0';
  char home[4096];
  if (!config_home(home, sizeof home)) return false;
  int made = std::snprintf(path, size, "%s/%s/%s", home, FOLDER_NAME, FILE_NAME);
  if (made <= 0 || static_cast<std::size_t>(made) >= size) {
    path[0] = '\0';
    return false;
  }
  return true;
}

UserSettingsFound read_user_settings(const char* path, UserSettings& settings) {
  // Not waiting on a FIFO or a device someone put under the name.
  FileHandle file(open_without_interrupts(path, O_RDONLY | O_NONBLOCK | O_NOCTTY));
  if (!file.is_open())
    return errno == ENOENT || errno == ENOTDIR ? UserSettingsFound::None
                                               : UserSettingsFound::Damaged;
  struct stat status;
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return UserSettingsFound::Damaged;
  char text[MOST_BYTES];
  std::size_t got = read_all_at(file.get(), 0, text, sizeof text);
  if (got != TEXT_BYTES) return UserSettingsFound::Damaged;
  char expected[TEXT_BYTES + 1];
  std::snprintf(expected, sizeof expected, SETTINGS_TEXT, text[PORT_AT], text[LETTER_AT]);
  if (std::memcmp(text, expected, TEXT_BYTES) != 0) return UserSettingsFound::Damaged;
  settings.port_code = text[PORT_AT];
  settings.printer_type = text[LETTER_AT];
  return UserSettingsFound::Read;
}

bool write_user_settings(const char* path, const UserSettings& settings) {
  char folder[4096];
  if (!folder_of(path, folder, sizeof folder) || !make_folder(folder, 1)) return false;
  char text[TEXT_BYTES + 1];
  std::snprintf(text, sizeof text, SETTINGS_TEXT, settings.port_code, settings.printer_type);
  char temporary[4096 + 16];
  int made = std::snprintf(temporary, sizeof temporary, "%s/.%s.XXXXXX", folder, FILE_NAME);
  if (made <= 0 || static_cast<std::size_t>(made) >= sizeof temporary) return false;
  FileHandle file(::mkostemp(temporary, O_CLOEXEC));
  if (!file.is_open()) return false;
  bool done = write_all(file.get(), text, TEXT_BYTES) && ::fsync(file.get()) == 0 &&
              ::rename(temporary, path) == 0;
  if (!done) {
    ::unlink(temporary);
    return false;
  }
  // The new name is on the disk too.
  FileHandle directory(open_without_interrupts(folder, O_RDONLY | O_DIRECTORY));
  if (directory.is_open()) ::fsync(directory.get());
  return true;
}

bool user_settings_exist(const char* path) {
  struct stat status;
  return ::lstat(path, &status) == 0;
}

}  // namespace platform
