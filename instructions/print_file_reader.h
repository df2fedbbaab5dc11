// The print file read byte by byte, a piece at a time through the machine's file services, into
// a buffer of the reader's own, so a long file costs one read per piece and nothing is allocated.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace ribbonet {

inline constexpr int PRINT_FILE_PIECE_BYTES = 4096;  // bytes asked of the machine at a time

// Closed when it goes out of scope, however the printing ends (a return, or a session ended
// from outside in the middle of a print).
class PrintFileReader {
 public:
  PrintFileReader() = default;
  ~PrintFileReader() { close(); }
  PrintFileReader(const PrintFileReader&) = delete;
  PrintFileReader& operator=(const PrintFileReader&) = delete;

  // Opens the file at `path` for reading; false when the machine cannot (no plain file there).
  bool open(const char* path);
  // The next byte, 0..255, or -1 once the file has no more.
  int next_byte();
  void close();

 private:
  int file_ = platform::NO_FILE;
  int filled_ = 0;  // bytes now in the buffer
  int next_ = 0;    // index of the next byte to hand out
  std::uint8_t buffer_[PRINT_FILE_PIECE_BYTES];
};

}  // namespace ribbonet
