// Where F3 looks for the print file: the current folder first, then the folders the program
// was told of at start, in the order given (beside its own file, then where it was installed).
#pragma once

#include "instructions/print_file_reader.h"

namespace ribbonet {

inline constexpr int PRINT_FILE_FOLDERS = 4;  // folders looked in after the current one

// False when the list is full or the folder is too long to hold the file's name after it.
bool add_print_file_folder(const char* folder);
void clear_print_file_folders();
// Opens the first print file found that can be read; false when there is none.
bool open_print_file(PrintFileReader& file);

}  // namespace ribbonet
