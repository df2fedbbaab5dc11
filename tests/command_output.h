// Runs a shell command for a test and gathers what it writes to standard output.
#pragma once

#include <cstdio>
#include <string>

// The command's output in `output`; its wait status as pclose() gives it, -1 when it could not
// be started.
inline int run_command(const std::string& command, std::string& output) {
  output.clear();
  FILE* child = ::popen(command.c_str(), "r");
  if (child == nullptr) return -1;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, child)) output.append(buffer, got);
  return ::pclose(child);
}
