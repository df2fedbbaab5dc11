// Keeping the printer settings in the program's own file, for the next start.
#include "settings/save_settings.h"

#include "base/program_state.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"
#include "platform/machine.h"
#include "platform/own_executable.h"
#include "platform/settings_file.h"

namespace ribbonet {

// Writes the port code and the printer letter into the program's file, behind the marker.

namespace {

constexpr int MARKER_BYTES = sizeof settings_block.marker;

// Only a file that carries this build's marker at the block's place is written, and only when
// its code and constants are this build's too: two letters alone are found in other files.
bool is_our_file(platform::RawFile& file, long offset) {
  char found[MARKER_BYTES];
  if (platform::read_file_bytes(file, offset, found, MARKER_BYTES) != MARKER_BYTES) return false;
  return found[0] == settings_block.marker[0] && found[1] == settings_block.marker[1] &&
         platform::matches_own_image(file.handle);
}

bool write_settings_bytes() {
  long offset = settings_file_offset(0);
  if (offset < 0) return false;
  char name[platform::FILE_NAME_BYTES];
  if (!platform::machine().own_file_name(name, sizeof name)) return false;
  platform::RawFile file = platform::open_settings_file(name);
  bool saved = false;
  // The port code and the printer letter follow the marker.
  const char bytes[] = {settings_block.port_code, state.printer.printer_type};
  if (file.access != platform::FileAccess::None && is_our_file(file, offset)) {
    switch (file.access) {
      case platform::FileAccess::Writable:
        saved = platform::write_file_bytes(file, offset + MARKER_BYTES, bytes, sizeof bytes);
        break;
      case platform::FileAccess::Running:
        // The running program's file takes no writer: a changed copy replaces it whole.
        saved =
            platform::replace_file_bytes(file, name, offset + MARKER_BYTES, bytes, sizeof bytes);
        break;
      case platform::FileAccess::None:
        break;
    }
  }
  platform::close_file(file);
  return saved;
}

}  // namespace

void save_settings() {
  if (write_settings_bytes()) return;
  clear_rows(STATUS_ROW, LAST_ROW);
  show_message(MessageId::CouldNotSave, false, NOTICE_ROW);
  read_key();
}

// The file offset of the settings block, found from the segments the loader mapped.

long settings_file_offset(int block_offset) {
  const char* block = reinterpret_cast<const char*>(&settings_block);
  return platform::own_image_file_offset(block + block_offset);
}

}  // namespace ribbonet
