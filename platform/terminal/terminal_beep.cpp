// The tone: the console's tone ioctl where the terminal is a Linux console, its bell pitch and
// length sequences when the ioctl is refused (put back to the defaults after the bell), and
// the terminal's bell everywhere else.
#include "platform/terminal/terminal_beep.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/terminal/terminal_buffer.h"
#include "platform/terminal/terminal_output.h"

namespace platform {

namespace {

constexpr int TONE_HZ = 434;
constexpr int TONE_MS = 107;
constexpr long TIMER_HZ = 1193182;

bool linux_console = false;
const char* bell_string = nullptr;  // the bell, or the flash where the terminal has no bell

}  // namespace

void start_beep() {
  const char* term = std::getenv("TERM");
  linux_console = term && std::strncmp(term, "linux", 5) == 0;
  bell_string = terminfo_string("bel");
  if (!bell_string) bell_string = terminfo_string("flash");
}

void sound_beep() {
  if (!linux_console) {
    put_capability(bell_string);
    flush_terminal();
    return;
  }
  flush_terminal();
  unsigned long tone = (static_cast<unsigned long>(TONE_MS) << 16) | (TIMER_HZ / TONE_HZ);
  if (ioctl(STDOUT_FILENO, KDMKTONE, tone) == 0) return;
  // The pitch and length sequences set what the next bell sounds like; the bell sounds at
  // once, and the console's defaults come back after it.
  put_text("\033[10;434]\033[11;107]\a\033[10]\033[11]");
  flush_terminal();
}

}  // namespace platform
