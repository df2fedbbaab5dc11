/*
 * Sets a signal's action to SIG_IGN with one sigaction call, which also reports the old action.
 */
#include "platform/linux/system/ignore_signal.h"

#include <signal.h>

namespace platform {

void ignore_signal(int signal_number, struct sigaction* before) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(signal_number, &ignore, before);
}

}  // namespace platform
