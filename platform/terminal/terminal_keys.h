// The keyboard side of the terminal: the terminal's key sequences from terminfo, and the wait
// for bytes from it beside the signal pipe.
#pragma once

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_reader.h"

namespace platform {

// Fills the table from the terminal's terminfo entry; after the screen library started.
void load_key_table(KeyTable& table);

enum class InputEvent : unsigned char {
  Bytes,   // bytes were read into the reader, or the wait timed out
  Signal,  // a signal came: see terminal_signals.h
  Gone,    // the terminal hung up or cannot be read: the program must end
};

// Waits up to `timeout_ms` (-1: as long as it takes, 0: not at all) for the terminal or a
// signal, and reads what the terminal sent into the reader.
InputEvent wait_for_input(KeyReader& reader, int timeout_ms);

// Milliseconds on a clock that never goes back.
long now_ms();

}  // namespace platform
