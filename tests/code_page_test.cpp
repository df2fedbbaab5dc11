// Code pages built with the C library's converter, and a port's code page as its target or its
// ports file line names it.
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/linux/ports/port_code_page.h"

namespace {

platform::CodePage page_of(int number) {
  platform::CodePage page;
  char reason[256] = "";
  EXPECT_TRUE(platform::load_code_page(number, page, reason, sizeof reason)) << reason;
  return page;
}

}  // namespace

// Every listed page converts, keeps ASCII and the PC's control glyphs, and gives each letter
// its own byte back; 437 from the converter is the screen's own table.
TEST(CodePage, EveryListedPageConvertsAndRoundTrips) {
  for (int number : platform::KNOWN_CODE_PAGES) {
    platform::CodePage page = page_of(number);
    EXPECT_EQ(page.number, number);
    for (int byte = 0; byte < 128; ++byte)
      EXPECT_EQ(page.characters[byte], platform::cp437_to_unicode[byte]) << number << " " << byte;
    for (int byte = 32; byte < 256; ++byte) {
      if (page.characters[byte] == 0) continue;
      EXPECT_EQ(platform::code_page_byte(page, page.characters[byte]), byte) << number;
    }
  }
  platform::CodePage converted = page_of(437);
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(converted.characters[byte], platform::code_page_437().characters[byte]) << byte;
}

TEST(CodePage, LettersAndTheirBytes) {
  struct Case {
    int page;
    char32_t character;
    int byte;
  };
  const Case cases[] = {
      {858, U'€', 0xD5}, {850, U'€', -1},   {850, U'ı', 0xD5}, {852, U'ł', 0x88},
      {866, U'Ж', 0x86}, {865, U'ø', 0x9B}, {860, U'ã', 0x84}, {437, U'ß', 0xE1},
      {437, U'β', 0xE1}, {850, U'β', -1},   {437, U'☺', -1},   {437, U'⌂', 0x7F},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::code_page_byte(page_of(c.page), c.character), c.byte)
        << c.page << " U+" << std::hex << static_cast<unsigned>(c.character);
}

TEST(CodePage, UnknownPagesAreRefusedWithTheList) {
  for (int number : {0, 1252, 864, 65001}) {
    platform::CodePage page;
    char reason[256] = "";
    EXPECT_FALSE(platform::load_code_page(number, page, reason, sizeof reason)) << number;
    EXPECT_NE(std::strstr(reason, "unknown code page"), nullptr) << reason;
    EXPECT_NE(std::strstr(reason, "858"), nullptr) << reason;
  }
}

// What the typed text becomes when the port's page changes: the same letter, or '?'.
TEST(CodePage, RecodingKeepsLettersTheNewPageHas) {
  std::uint8_t table[256];
  platform::recode_table(page_of(858), page_of(852), table);
  EXPECT_EQ(table[0x82], 0x82);  // é in both
  EXPECT_EQ(table[0xD5], '?');   // € only in 858
  EXPECT_EQ(table[0xE1], 0xE1);  // ß in both
  for (int byte = 0; byte < 128; ++byte) EXPECT_EQ(table[byte], byte);
  platform::recode_table(page_of(866), page_of(437), table);
  EXPECT_EQ(table[0x86], '?');   // Ж
  EXPECT_EQ(table[0xB0], 0xB0);  // the same shade block in both
}

TEST(PortCodePage, TheSettingIsTakenFromTheTarget) {
  struct Case {
    const char* target;
    bool queue;
    int page;
    const char* left;  // the target without the setting (a queue keeps it)
  };
  const Case cases[] = {
      {"/dev/usb/lp0", false, 437, "/dev/usb/lp0"},
      {"/tmp/paper?codepage=858", false, 858, "/tmp/paper"},
      {"socket://p.lan:9100?codepage=850&x=1", false, 850, "socket://p.lan:9100?x=1"},
      {"socket://p.lan?x=1&CodePage=866", false, 866, "socket://p.lan?x=1"},
      {"cups:office?raw&codepage=866", true, 866, "cups:office?raw&codepage=866"},
      {"/tmp/a?codepage=85x", false, platform::UNREADABLE_CODE_PAGE, nullptr},
      {"/tmp/a?codepage=", false, platform::UNREADABLE_CODE_PAGE, nullptr},
      {"/tmp/a?codepage=850&codepage=852", false, platform::UNREADABLE_CODE_PAGE, nullptr},
      {"/tmp/codepage=850", false, 437, "/tmp/codepage=850"},  // no '?': a file's name
  };
  for (const Case& c : cases) {
    char text[128];
    std::snprintf(text, sizeof text, "%s", c.target);
    EXPECT_EQ(platform::take_code_page(text, c.queue), c.page) << c.target;
    if (c.left) {
      EXPECT_STREQ(text, c.left) << c.target;
    }
  }
}

TEST(PortCodePage, APortsFileWordJoinsTheTargetsSettings) {
  struct Case {
    const char* value;
    const char* named;
  };
  const Case cases[] = {
      {"/dev/usb/lp0 codepage=858", "/dev/usb/lp0?codepage=858"},
      {"cups:office?raw  codepage=866", "cups:office?raw&codepage=866"},
      {"/dev/usb/lp0", "/dev/usb/lp0"},
      {"/srv/my paper", "/srv/my paper"},
  };
  for (const Case& c : cases) {
    char value[128];
    std::snprintf(value, sizeof value, "%s", c.value);
    EXPECT_TRUE(platform::move_code_page_word(value, sizeof value)) << c.value;
    EXPECT_STREQ(value, c.named) << c.value;
  }
  // The joined target must fit where the value lies.
  char tight[] = "/dev/lp0 codepage=858";
  EXPECT_TRUE(platform::move_code_page_word(tight, sizeof tight));
  EXPECT_STREQ(tight, "/dev/lp0?codepage=858");
  char tighter[] = "/dev/lp0 codepage=858";
  EXPECT_FALSE(platform::move_code_page_word(tighter, sizeof tighter - 1));
  EXPECT_STREQ(tighter, "/dev/lp0 codepage=858");  // left as it was
}
