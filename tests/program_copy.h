// A fresh directory holding a copy of this test program as RIBBONET.EXE, made the current
// directory for the life of the object. The test program carries the settings block too, so
// saving the settings finds its own bytes in the copy.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "base/program_state.h"
#include "platform/linux/system/own_executable.h"

// What the printer dialog says when the choices could be kept nowhere.
inline const std::string COULD_NOT_SAVE =
    "Couldn't make changes to file RIBBONET.EXE.  Press any key to continue: ";

// Where byte `block_offset` of the settings block lies in the program's file; -1 if unknown.
inline long settings_file_offset(int block_offset) {
  const char* block = reinterpret_cast<const char*>(&ribbonet::settings_block);
  return platform::own_image_file_offset(block + block_offset);
}

class ProgramCopy {
 public:
  ProgramCopy() : previous_(std::filesystem::current_path()) {
    directory_ = make_directory();
    std::filesystem::copy_file("/proc/self/exe", directory_ / "RIBBONET.EXE");
    std::filesystem::current_path(directory_);
  }
  ~ProgramCopy() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(directory_, ignored);
  }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path file() const { return directory_ / "RIBBONET.EXE"; }

  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // True when a file could be made at `path`.
  static bool write_probe(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    return static_cast<bool>(out);
  }
  static void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  // Tests run side by side in several processes: each takes a directory nobody else has.
  static std::filesystem::path make_directory() {
    std::random_device random;
    for (;;) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("ribbonet-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) return candidate;
    }
  }

  std::filesystem::path previous_;
  std::filesystem::path directory_;
};
