// The keys of the typing screen and the operations they lead to.
#pragma once

#include <cstdint>

#include "console/console_services.h"

namespace ribbonet {

using KeyOperation = void (*)();

struct KeyBinding {
  Keystroke key;           // a plain key with scan code 0, or an extended key with ASCII 0
  KeyOperation operation;  // what the key does on the typing screen
};

// Every key the typing screen acts on; any other plain key is a character for the line
// (route_character), any other extended key beeps.
extern const KeyBinding typing_keys[19];

// The operation bound to a key, or nullptr when the key is not in the table.
KeyOperation operation_for(Keystroke key);
void route_character(std::uint8_t character);

}  // namespace ribbonet
