// A printer's code page: the character of each of its 256 bytes and the byte of each character,
// built once with the C library's converter when a port's code page is set, so that a typed
// letter or a struck byte is looked up without converting anything.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The page a port has when nothing is said: the PC's own.
inline constexpr int DEFAULT_CODE_PAGE = 437;

// The PC code pages a port may name: their bytes 32..126 are ASCII, as the print path needs.
inline constexpr int KNOWN_CODE_PAGES[] = {437, 737, 775, 850, 852, 855, 857, 858,
                                           860, 861, 862, 863, 865, 866, 869};
// "437, 737, ... and 869", for messages.
const char* known_code_pages_text();
bool known_code_page(int number);
// The number written from `begin` to `end` (up to five digits), or -1 when it is no number.
int code_page_number(const char* begin, const char* end);

struct CodePage {
  int number = DEFAULT_CODE_PAGE;
  // What each byte shows: below 128 the PC's own glyphs (control bytes as ☺ ... ⌂), above
  // them the page's letters; 0 for a byte the page leaves empty.
  char32_t characters[256] = {};
  // The bytes 32..255 by character, for a letter typed: sorted, each character once.
  struct Entry {
    char32_t character;
    std::uint8_t byte;
  };
  Entry by_character[224] = {};
  int entry_count = 0;
};

// Builds `page` for code page `number`. False, with the reason in `reason`, for a page not
// in KNOWN_CODE_PAGES or one the C library cannot convert.
bool load_code_page(int number, CodePage& page, char* reason, std::size_t reason_size);

// Code page 437, built from the program's own table when the converter is not needed.
const CodePage& code_page_437();

// The byte of `character` in `page`, or -1 where the page has none.
int code_page_byte(const CodePage& page, char32_t character);

// The UTF-8 form of a byte's character ('?' for a byte the page leaves empty) into `out`; the
// count of its bytes.
int code_page_utf8(const CodePage& page, std::uint8_t byte, char out[3]);

// What each byte of `from` becomes in `to`: the byte of the same letter, '?' where `to` lacks
// it; bytes below 128 stay as they are.
void recode_table(const CodePage& from, const CodePage& to, std::uint8_t (&table)[256]);

}  // namespace platform
