// Finding the terminal's answers about its window among the bytes it sends.
#include "platform/linux/terminal/window_answer.h"

namespace platform {

namespace {

bool is_digit(std::uint8_t b) {
  return b >= '0' && b <= '9';
}

// ESC [, then `marker` where it is not 0, then `first` where given (a number and its
// semicolon), then digits and semicolons, then `final`; at `at`. With `first` the parameters
// are three numbers.
bool answer_at(const std::uint8_t* bytes, std::size_t count, std::size_t at, std::uint8_t marker,
               std::uint8_t final, const char* first, AnswerPlace& place) {
  std::size_t i = at;
  if (i + 2 > count || bytes[i] != 0x1b || bytes[i + 1] != '[') return false;
  i += 2;
  if (marker != 0) {
    if (i >= count || bytes[i] != marker) return false;
    ++i;
  }
  for (const char* p = first; p && *p; ++p, ++i)
    if (i >= count || bytes[i] != static_cast<std::uint8_t>(*p)) return false;
  int numbers = first ? 1 : 0;
  bool in_number = false;
  for (; i < count && (is_digit(bytes[i]) || bytes[i] == ';'); ++i) {
    if (bytes[i] == ';') {
      in_number = false;
    } else if (!in_number) {
      in_number = true;
      ++numbers;
    }
  }
  if (i >= count || bytes[i] != final) return false;
  // The size answer has the rows and the columns after its 8.
  if (first && numbers != 3) return false;
  place = {at, i + 1};
  return true;
}

}  // namespace

bool find_size_answer(const std::uint8_t* bytes, std::size_t count, AnswerPlace& place) {
  for (std::size_t at = 0; at < count; ++at)
    if (answer_at(bytes, count, at, 0, 't', "8;", place)) return true;
  return false;
}

bool find_attributes_answer(const std::uint8_t* bytes, std::size_t count, AnswerPlace& place) {
  for (std::size_t at = 0; at < count; ++at)
    if (answer_at(bytes, count, at, '?', 'c', nullptr, place)) return true;
  return false;
}

}  // namespace platform
