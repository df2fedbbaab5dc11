// Reading a printer stream from a file, whole or as it grows.
#pragma once

#include <string>

namespace paper {

// The whole file; false with `error` saying why it could not be read.
bool read_stream(const std::string& path, std::string& bytes, std::string& error);

}  // namespace paper
