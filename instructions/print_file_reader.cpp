// Reading the print file in pieces through the machine.
#include "instructions/print_file_reader.h"

namespace ribbonet {

bool PrintFileReader::open(const char* path) {
  close();
  file_ = platform::machine().open_file(path);
  return file_ != platform::NO_FILE;
}

int PrintFileReader::next_byte() {
  if (next_ == filled_) {
    if (file_ == platform::NO_FILE) return -1;
    filled_ = platform::machine().read_file(file_, buffer_, PRINT_FILE_PIECE_BYTES);
    next_ = 0;
    // The end of the file, or a read error: nothing more is asked of the machine.
    if (filled_ == 0) {
      close();
      return -1;
    }
  }
  return buffer_[next_++];
}

void PrintFileReader::close() {
  if (file_ != platform::NO_FILE) platform::machine().close_file(file_);
  file_ = platform::NO_FILE;
  filled_ = 0;
  next_ = 0;
}

}  // namespace ribbonet
