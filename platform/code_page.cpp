// Code pages built with the C library's converter (iconv), and looked up without it.
#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr int FIRST_PRINTABLE = 32;
constexpr int UPPER_HALF = 128;

// The table by character, from the characters of bytes 32..255.
void sort_entries(CodePage& page) {
  page.entry_count = 0;
  for (int byte = FIRST_PRINTABLE; byte < 256; ++byte) {
    char32_t character = page.characters[byte];
    // Bytes without a character stay out of the table, so looking up character 0 finds nothing.
    if (character == 0) continue;
    page.by_character[page.entry_count++] = {character, static_cast<std::uint8_t>(byte)};
  }
  CodePage::Entry* begin = page.by_character;
  CodePage::Entry* end = begin + page.entry_count;
  // A character that two bytes share keeps the lower byte.
  std::stable_sort(begin, end, [](const CodePage::Entry& a, const CodePage::Entry& b) {
    return a.character < b.character;
  });
  // unique() keeps the first of equal entries, which after the stable sort is the lowest byte;
  // what lies past the new count is left over and not searched.
  page.entry_count =
      static_cast<int>(std::unique(begin, end,
                                   [](const CodePage::Entry& a, const CodePage::Entry& b) {
                                     return a.character == b.character;
                                   }) -
                       begin);
}

// The character of one byte through `converter`, 0 when it gives none or more than one.
char32_t convert_byte(iconv_t converter, std::uint8_t byte) {
  char in = static_cast<char>(byte);
  unsigned char out[16];
  char* in_at = &in;
  char* out_at = reinterpret_cast<char*>(out);
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  // Puts the converter back in its initial state, so that nothing of an earlier byte, converted or
  // refused, affects this one.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1))
    return 0;
  // One character in UCS-4 is exactly four bytes; any other amount counts as no single character.
  if (in_left != 0 || sizeof out - out_left != 4) return 0;
  // Put together lowest byte first whatever the machine's own order: 10 04 00 00 gives U+0410. The
  // buffer is unsigned so that bytes from 128 up are not sign-extended.
  return static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
         static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
}

CodePage built_437() {
  CodePage page;
  page.number = DEFAULT_CODE_PAGE;
  std::copy(std::begin(cp437_to_unicode), std::end(cp437_to_unicode), page.characters);
  sort_entries(page);
  return page;
}

}  // namespace

// Written out by hand beside KNOWN_CODE_PAGES: a page added to one has to be added to the other.
const char* known_code_pages_text() {
  return "437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 865, 866 and 869";
}

bool known_code_page(int number) {
  return std::find(std::begin(KNOWN_CODE_PAGES), std::end(KNOWN_CODE_PAGES), number) !=
         std::end(KNOWN_CODE_PAGES);
}

// Reads digits only, without asking whether the page is known: "00437" gives 437. Empty text, a
// sign or more than five characters give -1, and five digits cannot overflow the int.
int code_page_number(const char* begin, const char* end) {
  if (begin == end || end - begin > 5) return -1;
  int number = 0;
  for (const char* p = begin; p < end; ++p) {
    if (*p < '0' || *p > '9') return -1;
    number = number * 10 + (*p - '0');
  }
  return number;
}

// On failure `page` is left as it was and `reason` says why; on success `reason` is not written.
bool load_code_page(int number, CodePage& page, char* reason, std::size_t reason_size) {
  if (!known_code_page(number)) {
    std::snprintf(reason, reason_size, "unknown code page %d (the code pages are %s)", number,
                  known_code_pages_text());
    return false;
  }
  char name[16];
  std::snprintf(name, sizeof name, "CP%d", number);
  iconv_t converter = iconv_open("UCS-4LE", name);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    std::snprintf(reason, reason_size, "code page %d cannot be converted on this system: %s",
                  number, std::strerror(errno));
    return false;
  }
  page = CodePage{};
  page.number = number;
  // Below 128 every one of these pages is ASCII, and the control bytes show the PC's glyphs.
  std::copy(cp437_to_unicode, cp437_to_unicode + UPPER_HALF, page.characters);
  // A byte the converter has no character for is stored as 0 and does not fail the load;
  // code_page_utf8() later shows it as a question mark.
  for (int byte = UPPER_HALF; byte < 256; ++byte)
    page.characters[byte] = convert_byte(converter, static_cast<std::uint8_t>(byte));
  iconv_close(converter);
  sort_entries(page);
  return true;
}

// Built at the first call, once even with several threads, and valid until the program ends. It
// needs no converter, so there is no failure to report.
const CodePage& code_page_437() {
  static const CodePage page = built_437();
  return page;
}

// A binary search, which needs the order sort_entries() leaves. Bytes below 32 are not in the
// table, so their glyphs give -1 unless a higher byte shares them.
int code_page_byte(const CodePage& page, char32_t character) {
  const CodePage::Entry* begin = page.by_character;
  const CodePage::Entry* end = begin + page.entry_count;
  const CodePage::Entry* found = std::lower_bound(
      begin, end, character,
      [](const CodePage::Entry& entry, char32_t c) { return entry.character < c; });
  if (found != end && found->character == character) return found->byte;
  // Greek small beta and the micro sign are often typed for code page 437's own forms.
  if (page.number == DEFAULT_CODE_PAGE && character == U'β') return 0xE1;
  if (page.number == DEFAULT_CODE_PAGE && character == U'μ') return 0xE6;
  return -1;
}

// Returns how many bytes of `out` were filled; three are enough for characters up to U+FFFF.
int code_page_utf8(const CodePage& page, std::uint8_t byte, char out[3]) {
  char32_t character = page.characters[byte];
  return utf8_bytes(character != 0 ? character : U'?', out);
}

void recode_table(const CodePage& from, const CodePage& to, std::uint8_t (&table)[256]) {
  for (int byte = 0; byte < 256; ++byte) {
    // The lower half maps to itself, as the pages agree there. The upper half goes by character:
    // the cent sign, 0x9B in page 437, becomes 0xBD in page 850. A character the target lacks, or
    // a byte with none, becomes a question mark.
    int mapped = byte < UPPER_HALF ? byte : code_page_byte(to, from.characters[byte]);
    table[byte] = static_cast<std::uint8_t>(mapped >= 0 ? mapped : '?');
  }
}

}  // namespace platform
