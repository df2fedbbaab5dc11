// The user's own settings file, where the printer choices are kept when the program's file is
// not theirs to keep them in: $XDG_CONFIG_HOME/ribbonette/settings, or
// ~/.config/ribbonette/settings. It is read once at the start and written whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The two settings as the file holds them: a port code digit and a printer letter.
struct UserSettings {
  char port_code;
  char printer_type;
};

enum class UserSettingsFound : std::uint8_t {
  None,     // no file of that name
  Read,     // a file in the format: its two settings read (their values are the caller's to judge)
  Damaged,  // something else under that name: not of this format, cut short, or not a file
};

// The path of the user's settings file into `path`; false, with `path` empty, when neither
// XDG_CONFIG_HOME nor the home folder gives an absolute path that fits.
bool user_settings_path(char* path, std::size_t size);

UserSettingsFound read_user_settings(const char* path, UserSettings& settings);

// Writes the file whole: a new file in the same folder, flushed to disk and renamed over the
// old one, so that a reader finds the old settings or the new and never a mix. The folders
// on the way (the configuration folder and its ribbonette folder) are made with mode 0700
// when missing. False when any step failed; the old file is then as it was.
bool write_user_settings(const char* path, const UserSettings& settings);

// True when anything at all lies at `path` (a file, a link, a folder).
bool user_settings_exist(const char* path);

}  // namespace platform
