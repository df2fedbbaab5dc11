// A signal the program takes no notice of.
#pragma once

struct sigaction;

namespace platform {

// Ignores the signal from now on; `before`, when given, receives what was set, to be put back.
void ignore_signal(int signal_number, struct sigaction* before = nullptr);

}  // namespace platform
