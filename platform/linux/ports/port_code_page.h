// A port's code page as its target names it: "codepage=N" among the settings after a target's
// '?' (joined by '&'), or after the target on its line of a ports file.
#pragma once

#include <cstddef>

#include "platform/code_page.h"

namespace platform {

inline constexpr int UNREADABLE_CODE_PAGE = -1;  // "codepage=" without a number after it
static_assert(UNREADABLE_CODE_PAGE == -1, "what code_page_number answers for no number");

// The code page `text` names, DEFAULT_CODE_PAGE when it names none, UNREADABLE_CODE_PAGE when
// the setting is not a number or is given twice. Unless `keep` is set the setting is taken out
// of `text` in place, with its '?' when it was the only one: a device, a file or a network
// printer is named without it. A print queue keeps it and reads it itself.
int take_code_page(char* text, bool keep);

// A ports file's "TARGET codepage=N": the last word moved into the target's settings, so
// that `value` is "TARGET?codepage=N" (or "TARGET?raw&codepage=N"). False when the result
// would not fit in `size` bytes.
bool move_code_page_word(char* value, std::size_t size);

// The page `number` names for a port, or why it cannot be used.
bool port_code_page(int number, CodePage& page, char* reason, std::size_t reason_size);

}  // namespace platform
