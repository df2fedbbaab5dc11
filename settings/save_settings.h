// Keeping the printer settings for the next start: the machine keeps them, in the program's own
// file when it is the user's to change, else in a settings file of the user's own.
#pragma once

#include "platform/machine.h"

namespace ribbonet {

// At the start: the user's own settings file, when there is a sound one, stands over the
// block the program's file brought. A damaged one is passed over and said at the end.
void load_user_settings();
// Whether settings read from a file are ones the program knows: a port code and a printer letter.
bool sound_settings(const platform::KeptSettings& found);
// Keeps the choices of the printer dialog; a save that could not be made is said on row 20,
// and any key goes on.
void save_settings();

}  // namespace ribbonet
