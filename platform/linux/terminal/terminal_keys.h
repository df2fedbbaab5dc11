// The keyboard side of the terminal: the terminal's key sequences from terminfo, and the wait
// for bytes from it beside the signal pipe.
#pragma once

#include "platform/clock.h"
#include "platform/linux/terminal/key_decoder.h"
#include "platform/linux/terminal/key_reader.h"

namespace platform {

// Fills the table from the terminal's terminfo entry, and its upper half from the locale's
// character set; after the screen library started.
void load_key_table(KeyTable& table);

enum class InputEvent : unsigned char {
  Bytes,   // bytes were read into the reader, or the wait timed out
  Signal,  // a signal came: see terminal_signals.h
  Gone,    // the terminal hung up or cannot be read: the program must end
};

// Waits up to `timeout_ms` (-1: as long as it takes, 0: not at all) for the terminal or a
// signal, and reads what the terminal sent into the reader.
InputEvent wait_for_input(KeyReader& reader, int timeout_ms);

enum class LineWait : unsigned char {
  Over,    // the port's line takes bytes, or a signal came
  TimeUp,  // nothing came in the time
  Bytes,   // bytes from the terminal were read into the reader
  Gone,    // the terminal hung up or cannot be read
};

// Waits up to `timeout_ms` for a port's line `fd` to take bytes (-1: the time alone) and reads
// what the terminal sends meanwhile into the reader, as it comes; with `terminal` false the
// terminal is left alone. Signals are left to the key wait, which sees them on the pipe.
LineWait wait_beside_line(KeyReader& reader, int fd, bool terminal, int timeout_ms);

}  // namespace platform
