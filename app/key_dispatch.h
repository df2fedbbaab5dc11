// The keys of the typing screen and the operations they lead to.
#pragma once

#include <cstdint>

using KeyOperation = void (*)();

struct KeyBinding {
  std::uint8_t scan;       // scan code of the extended key
  KeyOperation operation;  // what the key does on the typing screen
};

extern const KeyBinding typing_keys[16];

// The operation bound to an extended key, or nullptr when the key means nothing here.
KeyOperation operation_for(std::uint8_t scan);
void route_character(std::uint8_t character);
