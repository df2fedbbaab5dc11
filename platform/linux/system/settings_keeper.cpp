// Keeping the printer settings for the next start: in the program's own file when it is the
// user's to change, else in a settings file of the user's own.
#include "platform/linux/system/settings_keeper.h"

#include <cstdio>

#include "platform/linux/system/program_name.h"
#include "platform/linux/system/settings_file.h"
#include "platform/linux/system/user_settings_file.h"

namespace platform {

namespace {

bool is_place(const char* name) {
  return name != nullptr && name[0] != '\0';
}

// Only a file that carries this build's marker at the block's place is written, and only when
// its code and constants are this build's too: two letters alone are found in other files.
bool is_our_file(RawFile& file, long offset, const char* marker, int marker_bytes) {
  char found[MAX_CHANGED_BYTES];
  if (marker_bytes > MAX_CHANGED_BYTES) return false;
  if (read_file_bytes(file, offset, found, marker_bytes) != marker_bytes) return false;
  for (int i = 0; i < marker_bytes; ++i)
    if (found[i] != marker[i]) return false;
  return matches_own_image(file.handle);
}

// Writes the port code and the printer letter into the program's file, behind the marker.
bool write_program_file(const char* name, const char* marker, int marker_bytes,
                        KeptSettings settings) {
  long offset = own_image_file_offset(marker);
  if (offset < 0) return false;
  RawFile file = open_settings_file(name);
  bool saved = false;
  const char bytes[] = {settings.port_code, settings.printer_type};
  if (file.access != FileAccess::None && is_our_file(file, offset, marker, marker_bytes)) {
    switch (file.access) {
      case FileAccess::Writable:
        saved = write_file_bytes(file, offset + marker_bytes, bytes, sizeof bytes);
        break;
      case FileAccess::Running:
        // The running program's file takes no writer: a changed copy replaces it whole.
        saved = replace_file_bytes(file, name, offset + marker_bytes, bytes, sizeof bytes);
        break;
      case FileAccess::None:
        break;
    }
  }
  close_file(file);
  return saved;
}

}  // namespace

bool SettingsKeeper::load(const char* user_file, KeptSettings& settings,
                          bool (*sound)(const KeptSettings&)) {
  if (!is_place(user_file)) return false;
  UserSettings found{};
  const char* reason = nullptr;
  switch (read_user_settings(user_file, found, reason)) {
    case UserSettingsFound::None:
      return false;
    case UserSettingsFound::Read:
      if (sound({found.port_code, found.printer_type})) {
        settings = {found.port_code, found.printer_type};
        return true;
      }
      break;
    case UserSettingsFound::Damaged:
      break;
  }
  std::snprintf(damaged_, sizeof damaged_, "%s", user_file);
  damaged_reason_ = reason;
  return false;
}

SettingsSaved SettingsKeeper::save(const SettingsPlaces& places, const char* marker,
                                   int marker_bytes, KeptSettings settings) {
  const bool user_place = is_place(places.user_file);
  auto write_user_file = [&] {
    if (!write_user_settings(places.user_file, {settings.port_code, settings.printer_type}))
      return false;
    damaged_[0] = '\0';  // written anew: nothing left to say
    return true;
  };
  bool saved;
  if (!places.packaged && is_place(places.program_file) &&
      write_program_file(places.program_file, marker, marker_bytes, settings))
    saved = !user_place || !user_settings_exist(places.user_file) || write_user_file();
  else
    saved = user_place && write_user_file();
  return saved ? SettingsSaved::Saved : SettingsSaved::NotSaved;
}

void SettingsKeeper::tell_damaged() {
  if (damaged_[0] == '\0') return;
  if (damaged_reason_ != nullptr)
    std::fprintf(stderr,
                 "%s: %s was not used: %s; the printer choices came from the program file, "
                 "and accepting F7 writes it anew\n",
                 program_name(), damaged_, damaged_reason_);
  else
    std::fprintf(stderr,
                 "%s: %s is damaged and was not used; the printer choices came from the "
                 "program file, and accepting F7 writes it anew\n",
                 program_name(), damaged_);
  damaged_[0] = '\0';
}

}  // namespace platform
