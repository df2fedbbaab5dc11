// The program asked to end from outside (SIGTERM, SIGHUP, SIGINT): every wait that could
// last (a busy printer, a stalled terminal, a serial line draining) looks here and stops.
#pragma once

namespace platform {

// Notes the signal that asks the program to end; the first one counts. Safe in a signal
// handler.
void request_end(int signal_number);
// The signal that asked the program to end, or 0.
int end_requested();

}  // namespace platform
