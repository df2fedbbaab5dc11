// The folders the print file is looked for in, kept in fixed buffers so that looking costs no
// allocation.
#include "instructions/print_file_places.h"

#include <cstring>

#include "instructions/print_instructions.h"
#include "platform/machine.h"

namespace ribbonet {

namespace {

char folders[PRINT_FILE_FOLDERS][platform::PATH_BYTES];  // each a folder's path, no '/' after
int folder_count = 0;                                    // entries of `folders` in use
char candidate[platform::PATH_BYTES];                    // a folder and the file's name

}  // namespace

bool add_print_file_folder(const char* folder) {
  std::size_t length = std::strlen(folder);
  while (length > 1 && folder[length - 1] == '/') --length;
  if (folder_count == PRINT_FILE_FOLDERS || length == 0 ||
      length + 1 + std::strlen(PRINT_FILE_NAME) >= platform::PATH_BYTES)
    return false;
  char* kept = folders[folder_count++];
  std::memcpy(kept, folder, length);
  kept[length] = '\0';
  return true;
}

void clear_print_file_folders() {
  folder_count = 0;
}

bool open_print_file(PrintFileReader& file) {
  if (file.open(PRINT_FILE_NAME)) return true;
  for (int i = 0; i < folder_count; ++i) {
    const char* folder = folders[i];
    std::size_t length = std::strlen(folder);
    std::memcpy(candidate, folder, length);
    if (folder[length - 1] != '/') candidate[length++] = '/';
    std::strcpy(candidate + length, PRINT_FILE_NAME);
    if (file.open(candidate)) return true;
  }
  return false;
}

}  // namespace ribbonet
