// Reading a printer stream from a file, a piece at a time.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace paper {

// The stream's name for messages: the path, or "standard input" for "-".
std::string stream_name(const std::string& path);

// Hands the file (standard input for "-") to `take` a piece at a time, to its end; `take`
// returns false to stop early. False with `error` saying why the file could not be read.
template <typename Take>
bool read_stream(const std::string& path, Take&& take, std::string& error);

// The reading itself, `take` given as a function and its closure.
bool read_stream_pieces(const std::string& path, bool (*take)(void*, std::string_view),
                        void* closure, std::string& error);

template <typename Take>
bool read_stream(const std::string& path, Take&& take, std::string& error) {
  return read_stream_pieces(
      path,
      [](void* closure, std::string_view piece) {
        return (*static_cast<std::remove_reference_t<Take>*>(closure))(piece);
      },
      &take, error);
}

}  // namespace paper
