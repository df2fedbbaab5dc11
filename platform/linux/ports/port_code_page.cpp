// The code page setting of a port's target.
#include "platform/linux/ports/port_code_page.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr const char SETTING[] = "codepage=";
// Less the closing NUL that sizeof counts: 9.
constexpr std::size_t SETTING_LENGTH = sizeof SETTING - 1;

// Where the next "codepage=" setting begins after `from`: just after a '?' or '&' at or past
// the first '?' of the text; nullptr when there is none.
char* find_setting(char* text, char* from) {
  char* question = std::strchr(text, '?');
  if (question == nullptr) return nullptr;
  // An '&' before the first '?' belongs to the name, not to the settings.
  if (from < question) from = question;
  for (char* p = from; *p != '\0'; ++p)
    if ((*p == '?' || *p == '&') && strncasecmp(p + 1, SETTING, SETTING_LENGTH) == 0) return p;
  return nullptr;
}

}  // namespace

// "lp?raw&codepage=850" gives 850 and leaves "lp?raw".
int take_code_page(char* text, bool keep) {
  char* lead = find_setting(text, text);
  if (lead == nullptr) return DEFAULT_CODE_PAGE;
  char* digits = lead + 1 + SETTING_LENGTH;
  char* end = digits + std::strcspn(digits, "&#");
  int number = code_page_number(digits, end);
  // The search starts at `end`, since the '&' there may lead a second setting; a repeat returns
  // with the text untouched.
  if (find_setting(text, end) != nullptr) return UNREADABLE_CODE_PAGE;
  if (keep) return number;
  if (*lead == '?' && *end == '&') {
    // "?codepage=N&raw": the next setting takes the '?'.
    std::memmove(lead + 1, end + 1, std::strlen(end + 1) + 1);
  } else {
    // The lead goes too: "?codepage=850" leaves nothing, "&codepage=850&raw" leaves "&raw". The +
    // 1 carries the NUL along.
    std::memmove(lead, end, std::strlen(end) + 1);
  }
  return number;
}

// A last word that is no codepage setting is left in place and counts as success.
bool move_code_page_word(char* value, std::size_t size) {
  char* word = std::strrchr(value, ' ');
  char* tab = std::strrchr(value, '\t');
  if (tab > word) word = tab;
  if (word == nullptr || strncasecmp(word + 1, SETTING, SETTING_LENGTH) != 0) return true;
  // Copied out first, because the bytes written below can overlap the word where it stands.
  char setting[64];
  int length = std::snprintf(setting, sizeof setting, "%s", word + 1);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof setting) return false;
  char* end = word;
  while (end > value && (end[-1] == ' ' || end[-1] == '\t')) --end;
  const std::size_t used = static_cast<std::size_t>(end - value);
  // Target, joint, setting and NUL: "/dev/lp0 codepage=850" needs 8 + 1 + 12 + 1 = 22 bytes.
  // Checked before the first write, so a false leaves `value` as it was.
  if (used + 1 + static_cast<std::size_t>(length) + 1 > size) return false;
  *end = '\0';
  // Looked for after the cut, so only the target's own '?' counts.
  const char joint = std::strchr(value, '?') != nullptr ? '&' : '?';
  value[used] = joint;
  std::memcpy(value + used + 1, setting, static_cast<std::size_t>(length) + 1);
  return true;
}

bool port_code_page(int number, CodePage& page, char* reason, std::size_t reason_size) {
  // The marker is caught here to explain how the setting is written; a number that is no known
  // page gets its reason from load_code_page.
  if (number == UNREADABLE_CODE_PAGE) {
    std::snprintf(reason, reason_size,
                  "codepage= takes one number, such as codepage=850 (the code pages are %s)",
                  known_code_pages_text());
    return false;
  }
  return load_code_page(number, page, reason, reason_size);
}

}  // namespace platform
