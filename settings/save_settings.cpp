// Keeping the printer settings for the next start: in the program's own file when it is the
// user's to change, else in a settings file of the user's own.
#include "settings/save_settings.h"

#include "base/program_state.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"
#include "platform/machine.h"
#include "platform/own_executable.h"
#include "platform/settings_file.h"
#include "platform/user_settings_file.h"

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

bool is_port_code(char code) {
  return code >= '0' && code <= static_cast<char>('0' + PRN_CODE);
}

bool is_printer_type(char letter) {
  return letter == LETTER_QUALITY || letter == DOT_MATRIX;
}

bool write_user_file(const char* name) {
  return platform::write_user_settings(name,
                                       {settings_block.port_code, state.printer.printer_type});
}

}  // namespace

void load_user_settings() {
  char name[platform::FILE_NAME_BYTES];
  if (platform::machine().user_settings_name(name, sizeof name)) load_user_settings_from(name);
}

bool load_user_settings_from(const char* name) {
  platform::UserSettings found{};
  switch (platform::read_user_settings(name, found)) {
    case platform::UserSettingsFound::None:
      return false;
    case platform::UserSettingsFound::Read:
      if (is_port_code(found.port_code) && is_printer_type(found.printer_type)) {
        settings_block.port_code = found.port_code;
        settings_block.stored_printer_type = found.printer_type;
        return true;
      }
      break;
    case platform::UserSettingsFound::Damaged:
      break;
  }
  platform::note_damaged_user_settings(name);
  return false;
}

// The program's file is the place when the user may change it; a file of the user's own stands
// over it at the start, so one that is there is brought up to date as well. Where the program's
// file is not theirs, or belongs to a package, the user's file is the one place.
void save_settings() {
  platform::Machine& machine = platform::machine();
  char user_file[platform::FILE_NAME_BYTES];
  bool user_place = machine.user_settings_name(user_file, sizeof user_file);
  bool saved;
  if (!machine.program_file_packaged() && write_settings_bytes())
    saved = !user_place || !platform::user_settings_exist(user_file) || write_user_file(user_file);
  else
    saved = user_place && write_user_file(user_file);
  if (saved) return;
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
