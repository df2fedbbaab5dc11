// The typed texts the benchmarks feed to the program, as PC keystrokes.
#pragma once

#include <vector>

#include "platform/machine.h"

namespace bench {

using KeyStream = std::vector<platform::Keystroke>;

// Prose typed straight on in Line mode: the margin wraps the words, ENTER ends a paragraph.
KeyStream line_mode_prose();
// The same prose in Character mode (F3 first), each line ended with ENTER before the margin,
// as a typist at a typewriter does.
KeyStream character_mode_prose();
// Corrections in Line mode: cursor moves, Home and End, tabs, insert and overtype, Delete and
// Backspace, and ENTER in the middle of a line.
KeyStream editing_keys();
// The first `count` keys of a stream (for the smoke run).
KeyStream first_keys(const KeyStream& keys, std::size_t count);

}  // namespace bench
