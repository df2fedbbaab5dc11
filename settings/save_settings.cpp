// Keeping the printer settings for the next start: the machine keeps them, in the program's own
// file or in a settings file of the user's own; a save it could not make is said here.
#include "settings/save_settings.h"

#include "base/program_state.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"
#include "platform/machine.h"

namespace ribbonet {

namespace {

constexpr int MARKER_BYTES = sizeof settings_block.marker;

bool is_port_code(char code) {
  return code >= '0' && code <= static_cast<char>('0' + PRN_CODE);
}

bool is_printer_type(char letter) {
  return letter == LETTER_QUALITY || letter == DOT_MATRIX;
}

}  // namespace

bool sound_settings(const platform::KeptSettings& found) {
  return is_port_code(found.port_code) && is_printer_type(found.printer_type);
}

void load_user_settings() {
  platform::KeptSettings kept{settings_block.port_code, settings_block.stored_printer_type};
  platform::machine().load_settings(kept, sound_settings);
  settings_block.port_code = kept.port_code;
  settings_block.stored_printer_type = kept.printer_type;
}

void save_settings() {
  const platform::KeptSettings kept{settings_block.port_code, state.printer.printer_type};
  if (platform::machine().save_settings(settings_block.marker, MARKER_BYTES, kept) ==
      platform::SettingsSaved::Saved)
    return;
  clear_rows(STATUS_ROW, LAST_ROW);
  show_message(MessageId::CouldNotSave, false, NOTICE_ROW);
  read_key();
}

}  // namespace ribbonet
