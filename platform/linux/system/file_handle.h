// An open descriptor with an owner: closed when the owner goes, whichever way it goes (a
// return, an error, or a session ended from outside in the middle of a print).
#pragma once

#include <cstddef>

namespace platform {

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
  ~FileHandle() { reset(); }
  FileHandle(FileHandle&& other) noexcept : descriptor_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int get() const { return descriptor_; }
  bool is_open() const { return descriptor_ >= 0; }
  // Closes the descriptor held, if any, and holds `descriptor` instead.
  void reset(int descriptor = -1);
  // Gives the descriptor up without closing it.
  int release() {
    int held = descriptor_;
    descriptor_ = -1;
    return held;
  }

 private:
  int descriptor_ = -1;  // -1 while none is open
};

// Writes all `count` bytes, going on after a short or interrupted write; false on an error.
bool write_all(int descriptor, const char* bytes, std::size_t count);
// The same at `offset` of a file, its position untouched.
bool write_all_at(int descriptor, long offset, const char* bytes, std::size_t count);
// Reads up to `count` bytes from `offset` of a file, going on after a short or interrupted
// read; the count read, less than `count` only at the file's end or on an error.
std::size_t read_all_at(int descriptor, long offset, char* bytes, std::size_t count);

}  // namespace platform
