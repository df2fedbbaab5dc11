// Reading a file of the current directory byte by byte, through a buffer of our own, so a
// long file costs one read of the system per buffer and nothing is allocated.
#pragma once

#include <cstdint>

#include "platform/linux/system/file_handle.h"

namespace platform {

inline constexpr int READ_BUFFER_BYTES = 4096;

// Closed when it goes out of scope, however the reading ends.
struct ReadOnlyFile {
  FileHandle descriptor;                   // none while no file is open
  int filled = 0;                          // bytes now in the buffer
  int next = 0;                            // index of the next byte to hand out
  bool exhausted = false;                  // the end of the file (or a read error) was met
  std::uint8_t buffer[READ_BUFFER_BYTES];  // the bytes of the last read
};

// Opens the named file for reading only, without waiting; false when it cannot be opened or
// is no plain file.
bool open_read_only(ReadOnlyFile& file, const char* name);
// The next byte, 0..255, or -1 once the file has no more.
int read_byte(ReadOnlyFile& file);
void close_file(ReadOnlyFile& file);

}  // namespace platform
