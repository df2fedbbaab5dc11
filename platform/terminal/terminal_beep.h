// The speaker's tone in a terminal: on the Linux console its own tone of about 434 Hz for about
// a tenth of a second, elsewhere the terminal's bell.
#pragma once

#include "platform/terminal/terminal_output.h"

namespace platform {

class TerminalBeep {
 public:
  explicit TerminalBeep(TerminalOutput& output) : output_(output) {}

  // Decides once, after the screen library started, which way the tone is made.
  void start();
  // Sounds the tone after whatever the terminal's buffer holds.
  void sound();

 private:
  TerminalOutput& output_;
  bool linux_console_ = false;
  const char* bell_ = nullptr;  // the bell, or the flash where the terminal has no bell
};

}  // namespace platform
