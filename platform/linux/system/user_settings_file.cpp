// The user's own settings file on Linux: found from XDG_CONFIG_HOME or the home folder, read
// once, and replaced whole by a flushed file of the same folder when it is written.
#include "platform/linux/system/user_settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/system/file_attributes.h"
#include "platform/linux/system/file_handle.h"
#include "platform/linux/system/own_executable.h"
#include "platform/linux/system/user_home.h"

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

int open_without_interrupts(const char* name, int flags, mode_t mode = 0) {
  int handle;
  do handle = ::open(name, flags | O_CLOEXEC, mode);
  while (handle < 0 && errno == EINTR);
  return handle;
}

// The folder the user's configuration lives in: XDG_CONFIG_HOME when it is absolute (a
// relative one is to be ignored), else .config in the home folder. A HOME that is not the
// running user's (root run with another user's environment, as sudo -E leaves it) is never
// written into: the home the password database gives the user stands for it, and an
// XDG_CONFIG_HOME is then taken only when the folder is the user's own.
bool config_home(char* folder, std::size_t size) {
  char home[4096];
  bool home_is_own = false;
  const bool have_home = user_home(home, sizeof home, home_is_own);
  const char* configured = ::secure_getenv("XDG_CONFIG_HOME");
  struct stat status;
  bool configured_is_own =
      is_absolute(configured) &&
      (own_folder(configured) || (home_is_own && ::stat(configured, &status) != 0));
  int made = -1;
  if (configured_is_own)
    made = std::snprintf(folder, size, "%s", configured);
  else if (have_home)
    made = std::snprintf(folder, size, "%s/.config", home);
  return made > 0 && static_cast<std::size_t>(made) < size;
}

// The folder `name` in the open folder `parent`, opened, and made with mode 0700 when it is
// missing; -1 when it cannot be, or is not to be used. A link there is followed only when the
// running user made it (one planted by another is never followed) and the folder it leads to
// belongs to the user or root with nobody else allowed to write in it.
int open_own_folder(int parent, const char* name) {
  struct stat status;
  if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT || (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)) return -1;
    if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  }
  int follow = O_NOFOLLOW;
  if (S_ISLNK(status.st_mode)) {
    if (status.st_uid != ::getuid()) return -1;
    follow = 0;
  }
  int folder;
  do folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | follow);
  while (folder < 0 && errno == EINTR);
  if (folder < 0) return -1;
  if (follow == 0 && (::fstat(folder, &status) != 0 || distrust_reason(status) != nullptr)) {
    ::close(folder);
    return -1;
  }
  return folder;
}

// The folder the settings file lies in (`path` less its last two names: the configuration
// folder and its ribbonette folder), opened folder by folder as open_own_folder says.
int open_settings_folder(const char* path) {
  char folder[4096], config[4096], above[4096];
  if (!folder_of(path, folder, sizeof folder) || !folder_of(folder, config, sizeof config) ||
      !folder_of(config, above, sizeof above))
    return -1;
  FileHandle start(open_without_interrupts(above, O_RDONLY | O_DIRECTORY));
  if (!start.is_open()) return -1;
  FileHandle middle(open_own_folder(start.get(), config + std::strlen(above) + 1));
  if (!middle.is_open()) return -1;
  return open_own_folder(middle.get(), folder + std::strlen(config) + 1);
}

// A save killed before its rename leaves its new file under a name of TEMPORARY_PREFIX and six
// letters: such files of the user's own are removed, while the folder is locked against other
// saves (so no save still under way loses its file).
constexpr const char TEMPORARY_PREFIX[] = ".settings.";
constexpr std::size_t TEMPORARY_NAME_BYTES = sizeof TEMPORARY_PREFIX - 1 + 6;

void remove_killed_saves(int folder) {
  DIR* listing = ::fdopendir(::dup(folder));
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strlen(entry->d_name) != TEMPORARY_NAME_BYTES ||
        std::strncmp(entry->d_name, TEMPORARY_PREFIX, sizeof TEMPORARY_PREFIX - 1) != 0)
      continue;
    struct stat status;
    if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == ::getuid())
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(listing);
}

// Holds the folder's lock for a while at most: a save of another that is stopped must not
// keep this one waiting for ever. False when the lock was not had.
bool lock_folder(int folder) {
  for (int tries = 0; tries < 50; ++tries) {
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    ::usleep(20000);
  }
  return false;
}

// A new file of TEMPORARY_PREFIX and six letters in `folder`, made by us (never a link
// followed), its name into `name`.
int make_temporary(int folder, char (&name)[TEMPORARY_NAME_BYTES + 1]) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int tries = 0; tries < 100; ++tries) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    std::memcpy(name, TEMPORARY_PREFIX, sizeof TEMPORARY_PREFIX - 1);
    for (std::size_t i = 0; i < sizeof random; ++i)
      name[sizeof TEMPORARY_PREFIX - 1 + i] = letters[random[i] % (sizeof letters - 1)];
    name[TEMPORARY_NAME_BYTES] = '\0';
    int file = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file >= 0 || errno != EEXIST) return file;
  }
  return -1;
}

}  // namespace

bool user_config_folder(char* folder, std::size_t size) {
  if (size == 0) return false;
  folder[0] = '\0';
  if (config_home(folder, size)) return true;
  folder[0] = '\0';
  return false;
}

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

UserSettingsFound read_user_settings(const char* path, UserSettings& settings,
                                     const char*& reason) {
  reason = nullptr;
  // Not waiting on a FIFO or a device someone put under the name.
  FileHandle file(open_without_interrupts(path, O_RDONLY | O_NONBLOCK | O_NOCTTY));
  if (!file.is_open())
    return errno == ENOENT || errno == ENOTDIR ? UserSettingsFound::None
                                               : UserSettingsFound::Damaged;
  struct stat status;
  if (::fstat(file.get(), &status) != 0) return UserSettingsFound::Damaged;
  reason = not_regular_reason(status);
  if (reason == nullptr) reason = distrust_reason(status);
  if (reason != nullptr) return UserSettingsFound::Damaged;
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
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr || slash[1] == '\0') return false;
  const char* file_name = slash + 1;
  FileHandle folder(open_settings_folder(path));
  if (!folder.is_open()) return false;
  // The lock goes with the folder's descriptor when it closes.
  if (lock_folder(folder.get())) remove_killed_saves(folder.get());
  char text[TEXT_BYTES + 1];
  std::snprintf(text, sizeof text, SETTINGS_TEXT, settings.port_code, settings.printer_type);
  char temporary[TEMPORARY_NAME_BYTES + 1];
  FileHandle file(make_temporary(folder.get(), temporary));
  if (!file.is_open()) return false;
  bool done = write_all(file.get(), text, TEXT_BYTES) && ::fsync(file.get()) == 0 &&
              ::renameat(folder.get(), temporary, folder.get(), file_name) == 0;
  if (!done) {
    ::unlinkat(folder.get(), temporary, 0);
    return false;
  }
  // The new name is on the disk too.
  ::fsync(folder.get());
  return true;
}

bool user_settings_exist(const char* path) {
  struct stat status;
  return ::lstat(path, &status) == 0;
}

}  // namespace platform
