// Where a machine keeps the printer settings from one run to the next: behind the marker in
// the program's own file when it is this build and the user's to change, else in the user's
// own settings file; and the note of a user's file that was damaged, said at the end.
#pragma once

#include "platform/linux/system/own_executable.h"
#include "platform/machine.h"

namespace platform {

// The places one save may take; a name that is null or empty is no place.
struct SettingsPlaces {
  const char* program_file;  // the program's own file
  const char* user_file;     // the user's own settings file
  bool packaged;             // the program's file belongs to a package: never written
};

class SettingsKeeper {
 public:
  // The user's file, when there is one and `sound` takes what it holds, stands in `settings`
  // (true); a file that is there and is not is passed over and noted.
  bool load(const char* user_file, KeptSettings& settings, bool (*sound)(const KeptSettings&));
  // The program's file is the place when it may be changed; a file of the user's own stands
  // over it at the start, so one that is there is brought up to date as well. Where the
  // program's file is not theirs, or belongs to a package, the user's file is the one place.
  // `marker` is the block's marker in memory (`marker_bytes` long); the settings follow it.
  SettingsSaved save(const SettingsPlaces& places, const char* marker, int marker_bytes,
                     KeptSettings settings);

  // The damaged file passed over at the start, or an empty string; a file written since is
  // no longer damaged.
  const char* damaged() const { return damaged_; }
  // Says the note on stderr, if there is one, once.
  void tell_damaged();

 private:
  char damaged_[PATH_BYTES] = {};
  const char* damaged_reason_ = nullptr;  // why it was not used, where not its contents
};

}  // namespace platform
