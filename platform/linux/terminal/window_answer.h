// The terminal's answers about its window, found among the bytes it sends: the size in
// characters (ESC [ 8 ; rows ; columns t) and the device attributes (ESC [ ? ... c), which every
// terminal of this kind gives and gives last, so that its coming says no other answer is on the
// way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Where an answer lies in the bytes: from `begin` up to `end`.
struct AnswerPlace {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// ESC [ 8 ; rows ; columns t; false where the bytes hold none.
bool find_size_answer(const std::uint8_t* bytes, std::size_t count, AnswerPlace& place);
// ESC [ ? parameters c.
bool find_attributes_answer(const std::uint8_t* bytes, std::size_t count, AnswerPlace& place);

}  // namespace platform
