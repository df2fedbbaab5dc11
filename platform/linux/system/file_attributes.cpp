// Owner, group, mode and extended attributes of the program's file, kept across a save.
#include "platform/linux/system/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr const char* CAPABILITY = "security.capability";

// The largest list of names and the largest value the kernel hands out.
char attribute_names[1 << 16];
char attribute_value[1 << 16];
char present_value[1 << 16];

bool copy_extended_attributes(int source, int copy) {
  ssize_t length = ::flistxattr(source, attribute_names, sizeof attribute_names);
  // A file system without extended attributes has none to keep.
  if (length < 0) return errno == ENOTSUP;
  for (ssize_t at = 0; at < length;
       at += static_cast<ssize_t>(std::strlen(attribute_names + at)) + 1) {
    const char* name = attribute_names + at;
    ssize_t size = ::fgetxattr(source, name, attribute_value, sizeof attribute_value);
    if (size < 0) return false;
    // One the copy has already (a security label given by the folder, say) needs no right to
    // set it again.
    ssize_t present = ::fgetxattr(copy, name, present_value, sizeof present_value);
    if (present == size && std::memcmp(present_value, attribute_value, size) == 0) continue;
    if (::fsetxattr(copy, name, attribute_value, static_cast<std::size_t>(size), 0) != 0)
      return false;
  }
  return true;
}

}  // namespace

bool copy_file_attributes(int source, int copy, const struct stat& status) {
  // In this order: a change of owner clears the set-id bits and the file capability.
  return ::fchown(copy, status.st_uid, status.st_gid) == 0 &&
         ::fchmod(copy, status.st_mode & 07777) == 0 && copy_extended_attributes(source, copy);
}

WriteDroppedAttributes note_write_dropped(int handle) {
  WriteDroppedAttributes kept;
  struct stat status;
  if (::fstat(handle, &status) == 0) kept.mode = status.st_mode & 07777;
  ssize_t size = ::fgetxattr(handle, CAPABILITY, kept.capability, sizeof kept.capability);
  kept.capability_size = size < 0 ? -1 : static_cast<int>(size);
  return kept;
}

bool restore_write_dropped(int handle, const WriteDroppedAttributes& kept) {
  struct stat status;
  if (::fstat(handle, &status) != 0) return false;
  if ((status.st_mode & 07777) != kept.mode && ::fchmod(handle, kept.mode) != 0) return false;
  if (kept.capability_size < 0) return true;
  char now[sizeof kept.capability];
  if (::fgetxattr(handle, CAPABILITY, now, sizeof now) >= 0) return true;
  return ::fsetxattr(handle, CAPABILITY, kept.capability,
                     static_cast<std::size_t>(kept.capability_size), 0) == 0;
}

}  // namespace platform

namespace platform {

const char* distrust_reason(const struct stat& status) {
  if (status.st_uid != ::getuid() && status.st_uid != 0)
    return "it belongs to another user, neither you nor root";
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "others may write it";
  return nullptr;
}

const char* not_regular_reason(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return nullptr;
  if (S_ISFIFO(status.st_mode)) return "it is a FIFO, not a regular file";
  if (S_ISDIR(status.st_mode)) return "it is a folder, not a regular file";
  if (S_ISSOCK(status.st_mode)) return "it is a socket, not a regular file";
  return "it is a device, not a regular file";
}

}  // namespace platform
