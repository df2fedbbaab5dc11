// Code page 437: the screen's and the printer's character set, and its Unicode characters.
#pragma once

#include <cstdint>

namespace platform {

// The Unicode character shown for each byte, control codes as their glyphs (27 is ←).
extern const char32_t cp437_to_unicode[256];

// The UTF-8 form of a character below U+10000 (every one the code page has) in `out`; the count
// of its bytes, 1 to 3.
int utf8_bytes(char32_t character, char out[3]);

}  // namespace platform
