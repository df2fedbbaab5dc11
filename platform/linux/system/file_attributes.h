// What a file is besides its bytes: owner, group, mode and extended attributes, carried over to
// a copy, and given back after a write in place.
#pragma once

#include <sys/stat.h>

namespace platform {

// Gives the copy the source's owner, group, mode and extended attributes (file capabilities
// among them). False when one of them cannot be given: the copy must not replace the source.
bool copy_file_attributes(int source, int copy, const struct stat& status);

// The parts of a file that a write makes the kernel drop.
struct WriteDroppedAttributes {
  mode_t mode = 0;
  int capability_size = -1;  // -1: the file has no capability attribute
  char capability[64];
};

WriteDroppedAttributes note_write_dropped(int handle);
// Puts back what a write took away; false when it cannot be put back.
bool restore_write_dropped(int handle, const WriteDroppedAttributes& kept);

}  // namespace platform

namespace platform {

// Why a file (or folder) of this status is not to be believed, or nullptr when it may be: it
// belongs to the running user or to root, and nobody else may write it.
const char* distrust_reason(const struct stat& status);
// Why a file of this status is not one to read settings from ("it is a FIFO, not a regular
// file"), or nullptr for a regular file.
const char* not_regular_reason(const struct stat& status);

}  // namespace platform
