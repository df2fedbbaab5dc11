// A serial line (any tty) as a printer port: raw output, the line's own speed and framing.
#pragma once

#include <termios.h>

namespace platform {

enum class LineStatus { Ready, NotReady, Failed };

bool is_serial_line(int fd);
// Lets the bytes through unchanged; keeps the speed, parity, word length and flow control
// the system set. The settings found are kept in `saved`.
bool prepare_serial_line(int fd, termios& saved);
// Data set ready; a line without modem lines (a pseudo-terminal) is always ready.
LineStatus serial_line_status(int fd);
// Waits a bounded time for queued bytes, then gives the line its settings back.
void release_serial_line(int fd, const termios& saved, int wait_ms);

}  // namespace platform
