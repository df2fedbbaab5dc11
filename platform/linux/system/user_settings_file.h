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

// The user's configuration folder into `folder`: XDG_CONFIG_HOME when it is absolute, else
// .config in the home folder; a HOME or XDG_CONFIG_HOME that is not the running user's own
// (root with another user's environment) gives way to the home the password database names.
// False, with `folder` empty, when no absolute path that fits is found.
bool user_config_folder(char* folder, std::size_t size);

// The path of the user's settings file into `path`; false, with `path` empty, when neither
// XDG_CONFIG_HOME nor the home folder gives an absolute path that fits.
bool user_settings_path(char* path, std::size_t size);

// A file that is no regular file, belongs to another user (not root), or that others may
// write is Damaged too, with why in `reason` (a lasting text; nullptr when the file's contents
// are at fault or it is not there).
UserSettingsFound read_user_settings(const char* path, UserSettings& settings,
                                     const char*& reason);

// Writes the file whole: a new file in the same folder, flushed to disk and renamed over the
// old one, so that a reader finds the old settings or the new and never a mix. The folders
// on the way (the configuration folder and its ribbonette folder) are made with mode 0700
// when missing, and opened one within the other without following a link another user made.
// What a save killed before its rename left there is removed. False when any step failed;
// the old file is then as it was.
bool write_user_settings(const char* path, const UserSettings& settings);

// True when anything at all lies at `path` (a file, a link, a folder).
bool user_settings_exist(const char* path);

}  // namespace platform
