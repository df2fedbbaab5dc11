// Sending bytes through one printer port from the command line, as the typewriter would send
// them: for `ribbonette --alignment PORT`.
#pragma once

#include <cstdio>
#include <string_view>

namespace platform {

// The slot of "LPT1" .. "LPT3", "COM1", "COM2" or "PRN" (LPT1), any case; -1 for none.
int port_slot_named(const char* name);

// Reads the ports' targets, sends the bytes through the port, and ends its queue sheets. A
// byte the printer refuses is offered again while it stays refused for at most `wait_ms`;
// then nothing more is sent, and `err` is told how many bytes went (the ports say why on
// stderr as they end; the reason is added to that line only when they did not). 0 when every
// byte was taken.
int send_to_port(int slot, std::string_view bytes, int wait_ms, std::FILE* err);

}  // namespace platform
