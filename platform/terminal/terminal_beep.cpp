// The tone: the console's tone ioctl where the terminal is a Linux console, its bell pitch and
// length sequences when the ioctl is refused (put back to the defaults after the bell), and
// the terminal's bell everywhere else.
#include "platform/terminal/terminal_beep.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr int TONE_HZ = 434;
constexpr int TONE_MS = 107;
constexpr long TIMER_HZ = 1193182;

}  // namespace

void TerminalBeep::start() {
  const char* term = std::getenv("TERM");
  linux_console_ = term && std::strncmp(term, "linux", 5) == 0;
  bell_ = terminfo_string("bel");
  if (!bell_) bell_ = terminfo_string("flash");
}

void TerminalBeep::sound() {
  if (!linux_console_) {
    output_.put_capability(bell_);
    output_.flush();
    return;
  }
  output_.flush();
  unsigned long tone = (static_cast<unsigned long>(TONE_MS) << 16) | (TIMER_HZ / TONE_HZ);
  if (ioctl(STDOUT_FILENO, KDMKTONE, tone) == 0) return;
  // The pitch and length sequences set what the next bell sounds like; the bell sounds at
  // once, and the console's defaults come back after it.
  output_.put_text("\033[10;434]\033[11;107]\a\033[10]\033[11]");
  output_.flush();
}

}  // namespace platform
