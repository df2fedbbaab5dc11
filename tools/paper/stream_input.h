// Reading a printer stream from a file, whole or as it grows.
#pragma once

#include <string>

namespace paper {

// The stream's name for messages: the path, or "standard input" for "-".
std::string stream_name(const std::string& path);
// The whole file, or standard input for "-"; false with `error` saying why it could not be read.
bool read_stream(const std::string& path, std::string& bytes, std::string& error);

}  // namespace paper
