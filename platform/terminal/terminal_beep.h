// The speaker's tone in a terminal: on the Linux console its own tone of about 434 Hz for about
// a tenth of a second, elsewhere the terminal's bell.
#pragma once

namespace platform {

// Decides once, after the screen library started, which way the tone is made.
void start_beep();
// Sounds the tone after whatever the terminal's buffer holds.
void sound_beep();

}  // namespace platform
