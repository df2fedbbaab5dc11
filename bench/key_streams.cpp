// The benchmark texts: a few paragraphs of plain prose and a round of corrections.
#include "bench/key_streams.h"

#include <algorithm>
#include <string_view>

#include "platform/scan_codes.h"

namespace bench {

namespace {

// Builds keystroke vectors in memory, without touching the program's state. The two prose streams
// share these paragraphs and differ in where ENTER falls, while the correction stream repeats a
// phrase of its own. The streams count on a freshly started program: Line mode, insert off and
// margins at 10 and 70.
constexpr std::string_view paragraphs[] = {
    "Dear Mrs. Halloran, thank you for the parcel of seeds that came on Tuesday. The beans are "
    "in the ground already and the peas will follow as soon as the frost is gone from the lower "
    "field, which my brother says will be another week at the least.",
    "The meeting of the garden club is moved to the first Thursday of the month, at seven in "
    "the evening, in the back room of the library. Please bring the list of members and the "
    "receipts from the spring sale, so that the accounts can be closed before the summer.",
    "We were sorry to hear about the roof of the shed. If you need the long ladder it stands "
    "behind our barn, and you are welcome to it at any time; there is no need to ask first.",
    "With kind regards to you and to the whole family, and in hope of a dry and early spring.",
};

constexpr platform::Keystroke plain(std::uint8_t c) {
  return {c, 0};
}
constexpr platform::Keystroke extended(std::uint8_t s) {
  return {0, s};
}

void add_text(KeyStream& keys, std::string_view text) {
  for (char c : text) keys.push_back(plain(static_cast<std::uint8_t>(c)));
}

}  // namespace

KeyStream line_mode_prose() {
  KeyStream keys;
  for (std::string_view paragraph : paragraphs) {
    add_text(keys, paragraph);
    keys.push_back(plain(ascii::ENTER));
  }
  return keys;
}

KeyStream character_mode_prose() {
  // The margins are 10 and 70: lines of at most 55 characters end well before the margin.
  constexpr std::size_t LINE_LENGTH = 55;
  // F3 has to come before the text, since the program starts in Line mode.
  KeyStream keys{extended(scan::F3)};
  for (std::string_view paragraph : paragraphs) {
    while (!paragraph.empty()) {
      std::size_t end = paragraph.size();
      if (end > LINE_LENGTH) {
        // The search includes index 55, so a space there still gives a full line of 55 characters,
        // 0 to 54, with the space left out.
        end = paragraph.rfind(' ', LINE_LENGTH);
        // Without a usable space the word is cut at 55; an end of 0 would remove nothing and loop
        // forever.
        if (end == std::string_view::npos || end == 0) end = LINE_LENGTH;
      }
      add_text(keys, paragraph.substr(0, end));
      keys.push_back(plain(ascii::ENTER));
      paragraph.remove_prefix(end);
      while (!paragraph.empty() && paragraph.front() == ' ') paragraph.remove_prefix(1);
    }
  }
  return keys;
}

KeyStream editing_keys() {
  KeyStream keys;
  // A round is 79 keys, so the stream holds 1580.
  for (int round = 0; round < 20; ++round) {
    add_text(keys, "the quick brown fox jumps over the dog");
    for (int i = 0; i < 8; ++i) keys.push_back(extended(scan::LEFT));
    keys.push_back(extended(scan::INS));
    add_text(keys, "lazy ");
    // The second INS undoes the first, so "ca" below is typed with insert off, as is the next
    // round.
    keys.push_back(extended(scan::INS));
    keys.push_back(extended(scan::HOME));
    keys.push_back(plain(ascii::TAB));
    keys.push_back(extended(scan::DEL));
    keys.push_back(extended(scan::DEL));
    add_text(keys, "ca");
    keys.push_back(extended(scan::SHIFT_TAB));
    keys.push_back(extended(scan::END));
    keys.push_back(plain(ascii::BACKSPACE));
    keys.push_back(plain(ascii::BACKSPACE));
    keys.push_back(extended(scan::RIGHT));
    for (int i = 0; i < 12; ++i) keys.push_back(extended(scan::LEFT));
    keys.push_back(plain(ascii::ENTER));
    keys.push_back(extended(scan::END));
    keys.push_back(plain(ascii::ENTER));
  }
  return keys;
}

// A count beyond the stream's length returns all of it. The smoke run's 40 keys of editing_keys
// are the 38 characters of the phrase and two LEFTs, so they stop before the first INS.
KeyStream first_keys(const KeyStream& keys, std::size_t count) {
  return KeyStream(keys.begin(), keys.begin() + static_cast<long>(std::min(count, keys.size())));
}

}  // namespace bench
