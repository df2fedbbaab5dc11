// The running user's home folder, and the files there the program reads but never writes
// (the print server's lpoptions): opened only when they are to be believed.
#pragma once

#include <cstddef>

namespace platform {

// True for a folder that is there and the running user's.
bool own_folder(const char* path);

// The running user's home into `folder`: HOME when it is absolute and the user's own (their
// folder, or the one the password database names), else the home the password database names
// (root run with another user's environment reads and writes in its own home). `from_home` is
// true when HOME was taken. False, with `folder` empty, when no absolute path that fits is
// found.
bool user_home(char* folder, std::size_t size, bool& from_home);

// Opens `path` to read, without waiting on a FIFO or a device put under the name, when it is a
// regular file of the running user or root that nobody else may write: its descriptor, else
// -1 (a file that is not there, cannot be read, or is not to be believed is no file).
int open_believed_file(const char* path);

}  // namespace platform
