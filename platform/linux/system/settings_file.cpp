// Opening the settings' file and changing bytes of it in place, or replacing a running
// program's file by a changed copy, so that the file is never seen half written and a save
// killed at any moment leaves the original whole.
#include "platform/linux/system/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/system/file_attributes.h"

namespace platform {

namespace {

int open_without_interrupts(const char* name, int flags) {
  int handle;
  do handle = ::open(name, flags | O_CLOEXEC);
  while (handle < 0 && errno == EINTR);
  return handle;
}

}  // namespace

RawFile open_settings_file(const char* name) {
  RawFile file;
  struct stat status;
  if (::stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return file;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return file;
  file.handle.reset(open_without_interrupts(name, O_RDWR));
  if (file.handle.is_open()) {
    file.access = FileAccess::Writable;
    return file;
  }
  if (errno != ETXTBSY) return file;
  file.handle.reset(open_without_interrupts(name, O_RDONLY));
  if (file.handle.is_open()) file.access = FileAccess::Running;
  return file;
}

int read_file_bytes(RawFile& file, long offset, char* bytes, int count) {
  if (!file.handle.is_open() || offset < 0 || count <= 0) return 0;
  return static_cast<int>(
      read_all_at(file.handle.get(), offset, bytes, static_cast<std::size_t>(count)));
}

bool write_file_bytes(RawFile& file, long offset, const char* bytes, int count) {
  if (file.access != FileAccess::Writable || offset < 0 || count > MAX_CHANGED_BYTES) return false;
  char old[MAX_CHANGED_BYTES];
  if (read_file_bytes(file, offset, old, count) != count) return false;
  WriteDroppedAttributes kept = note_write_dropped(file.handle.get());
  if (write_all_at(file.handle.get(), offset, bytes, static_cast<std::size_t>(count)) &&
      restore_write_dropped(file.handle.get(), kept) && ::fsync(file.handle.get()) == 0)
    return true;
  // Not on the disk for sure: the file is to read as it did, as far as it still can.
  write_all_at(file.handle.get(), offset, old, static_cast<std::size_t>(count));
  restore_write_dropped(file.handle.get(), kept);
  return false;
}

void close_file(RawFile& file) {
  file.handle.reset();
  file.access = FileAccess::None;
}

// Replacing the file by a changed copy.

namespace {

constexpr int RANDOM_LETTERS = 6;
constexpr int NAME_TRIES = 16;
constexpr char NAME_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A copy's name: "." + the file's name + "." + six random letters, as earlier builds used too.
bool make_copy_name(char* name, std::size_t size, const char* base) {
  unsigned char random[RANDOM_LETTERS];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
  char letters[RANDOM_LETTERS + 1];
  for (int i = 0; i < RANDOM_LETTERS; ++i) letters[i] = NAME_LETTERS[random[i] % 62];
  letters[RANDOM_LETTERS] = 0;
  int made = std::snprintf(name, size, ".%s.%s", base, letters);
  return made > 0 && static_cast<std::size_t>(made) < size;
}

bool is_copy_name(const char* entry, const char* base) {
  std::size_t length = std::strlen(base);
  if (entry[0] != '.' || std::strncmp(entry + 1, base, length) != 0 || entry[length + 1] != '.')
    return false;
  const char* letters = entry + length + 2;
  if (std::strlen(letters) != RANDOM_LETTERS) return false;
  for (int i = 0; i < RANDOM_LETTERS; ++i)
    if (std::strchr(NAME_LETTERS, letters[i]) == nullptr) return false;
  return true;
}

// A copy whose save is under way is locked by its saver; one nobody holds was left by a save
// that was killed between naming the copy and renaming it.
void remove_if_abandoned(int directory, const char* entry, const struct stat& original) {
  FileHandle handle(::openat(directory, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!handle.is_open()) return;
  struct stat status;
  bool ours = ::fstat(handle.get(), &status) == 0 && S_ISREG(status.st_mode) &&
              (status.st_uid == original.st_uid || status.st_uid == ::geteuid()) &&
              !(status.st_dev == original.st_dev && status.st_ino == original.st_ino);
  if (ours && ::flock(handle.get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(directory, entry, 0);
}

void remove_abandoned_copies(int directory, const char* base, const struct stat& original) {
  static char entries[1 << 14];
  for (;;) {
    ssize_t got = ::getdents64(directory, entries, sizeof entries);
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      if (is_copy_name(entry->d_name, base))
        remove_if_abandoned(directory, entry->d_name, original);
      at += entry->d_reclen;
    }
  }
}

struct Copy {
  FileHandle handle;
  bool named = false;
  char name[NAME_MAX + 1] = {};
};

// The copy starts without a name where the file system allows it, so a save that dies while
// writing it leaves nothing behind. Its lock tells a later save that it is still in use.
Copy start_copy(int directory, const char* base) {
  Copy copy;
  copy.handle.reset(::openat(directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  for (int tries = 0; !copy.handle.is_open() && tries < NAME_TRIES; ++tries) {
    if (!make_copy_name(copy.name, sizeof copy.name, base)) return copy;
    copy.handle.reset(
        ::openat(directory, copy.name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (copy.handle.is_open())
      copy.named = true;
    else if (errno != EEXIST)
      return copy;
  }
  if (copy.handle.is_open()) ::flock(copy.handle.get(), LOCK_EX);
  return copy;
}

// A complete copy gets a name of its own, the step before it takes the file's.
bool name_copy(Copy& copy, int directory, const char* base) {
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", copy.handle.get());
  for (int tries = 0; tries < NAME_TRIES; ++tries) {
    if (!make_copy_name(copy.name, sizeof copy.name, base)) return false;
    int linked = ::linkat(AT_FDCWD, link, directory, copy.name, AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT)  // no /proc: the privileged form
      linked = ::linkat(copy.handle.get(), "", directory, copy.name, AT_EMPTY_PATH);
    if (linked == 0) {
      copy.named = true;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Copies the whole source into the target, with the changed bytes laid over their place.
bool copy_with_change(int source, int target, off_t size, long offset, const char* bytes,
                      int count) {
  static char buffer[1 << 16];
  off_t done = 0;
  while (done < size) {
    off_t want = size - done < static_cast<off_t>(sizeof buffer) ? size - done : sizeof buffer;
    off_t got = static_cast<off_t>(
        read_all_at(source, static_cast<long>(done), buffer, static_cast<std::size_t>(want)));
    if (got < want) return false;
    for (int i = 0; i < count; ++i) {
      off_t at = offset + i;
      if (at >= done && at < done + got) buffer[at - done] = bytes[i];
    }
    if (!write_all(target, buffer, static_cast<std::size_t>(got))) return false;
    done += got;
  }
  return true;
}

// The name must still lead to the file that was copied, or the rename would throw away a file
// someone put there meanwhile.
bool still_names(int directory, const char* base, const struct stat& original) {
  struct stat now;
  return ::fstatat(directory, base, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == original.st_dev && now.st_ino == original.st_ino;
}

}  // namespace

bool replace_file_bytes(RawFile& file, const char* name, long offset, const char* bytes,
                        int count) {
  struct stat status;
  if (!file.handle.is_open() || ::fstat(file.handle.get(), &status) != 0) return false;
  if (offset < 0 || offset + count > status.st_size) return false;
  // A copy would leave the file's other names with the old bytes.
  if (status.st_nlink > 1) return false;
  static char target[PATH_MAX];
  if (::realpath(name, target) == nullptr) return false;
  char* slash = std::strrchr(target, '/');
  const char* base = slash + 1;
  *slash = 0;
  FileHandle directory(::open(slash == target ? "/" : target, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.is_open()) return false;
  const int folder = directory.get();

  remove_abandoned_copies(folder, base, status);
  Copy copy = start_copy(folder, base);
  const int source = file.handle.get();
  bool done = copy.handle.is_open() &&
              copy_with_change(source, copy.handle.get(), status.st_size, offset, bytes, count) &&
              copy_file_attributes(source, copy.handle.get(), status) &&
              ::fsync(copy.handle.get()) == 0;
  if (done && !copy.named) done = name_copy(copy, folder, base);
  done =
      done && still_names(folder, base, status) && ::renameat(folder, copy.name, folder, base) == 0;
  if (!done && copy.named) ::unlinkat(folder, copy.name, 0);
  // Closed only now: the lock guards the named copy until it has taken the file's name.
  copy.handle.reset();
  return done && ::fsync(folder) == 0;
}

}  // namespace platform
