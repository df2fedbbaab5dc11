// The file offset of the settings block, found from the segments the loader mapped.
#include "base/program_state.h"
#include "platform/own_executable.h"
#include "settings/save_settings.h"

namespace ribbonet {

long settings_file_offset(int block_offset) {
  const char* block = reinterpret_cast<const char*>(&settings_block);
  return platform::own_image_file_offset(block + block_offset);
}

}  // namespace ribbonet
