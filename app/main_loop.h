// The key loop, the reading of keys, and the way out.
#pragma once

#include <cstdint>

std::uint8_t read_key();
void handle_key(std::uint8_t key);
[[noreturn]] void main_loop();
void exit_dialog();
[[noreturn]] void exit_program();
