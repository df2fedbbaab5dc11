// The files a machine has opened for the program to read, each by the number it gave out, as
// the PC's file services number them: opened without waiting, plain files only, read in pieces
// and closed; nothing is allocated.
#pragma once

#include <cstdint>

#include "platform/linux/system/file_handle.h"
#include "platform/machine.h"

namespace platform {

inline constexpr int OPEN_FILES = 4;  // files open at once; the program reads one at a time

// Every file still open is closed when the table goes.
class ReadOnlyFiles {
 public:
  // Opens the named file for reading only: its number, 0..OPEN_FILES-1, or NO_FILE when it
  // cannot be opened, is no plain file, or the table is full.
  int open(const char* name);
  // Reads up to `count` bytes into `bytes`, going on after an interrupted read: how many were
  // read, 0 at the end of the file, on an error, or for a number that is not open.
  int read(int file, std::uint8_t* bytes, int count);
  void close(int file);

 private:
  FileHandle files_[OPEN_FILES];  // none where a number is free
};

}  // namespace platform
