// Keeping the printer settings for the next start: in the program's own file when it is the
// user's to change, else in a settings file of the user's own.
#pragma once

namespace ribbonet {

// Where byte `block_offset` of the settings block lies in the program's file; -1 if unknown.
long settings_file_offset(int block_offset);
// At the start: the user's own settings file, when there is a sound one, stands over the
// block the program's file brought. A damaged one is passed over and said at the end.
void load_user_settings();
// The same from the file at `name`, for a start without the machine (`--ports`); true when
// it was sound and now stands over the block.
bool load_user_settings_from(const char* name);
void save_settings();

}  // namespace ribbonet
