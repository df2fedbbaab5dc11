// What the terminal shows for each code page 437 byte, the size it needs, and the cursor shape
// video memory's cursor lines stand for.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/linux/terminal/screen_rules.h"

using platform::LineArt;

TEST(TerminalGlyphs, UnicodeShowsTheCodePage) {
  struct {
    std::uint8_t byte;
    char32_t shown;
  } const cases[] = {
      {193, U'┴'}, {196, U'─'}, {197, U'┼'}, {27, U'←'},       {130, U'é'},
      {0, U' '},   {'A', U'A'}, {1, U'☺'},   {255, U'\u00A0'},
  };
  for (auto c : cases) {
    platform::Glyph glyph = platform::cell_glyph(c.byte, true);
    EXPECT_EQ(glyph.character, c.shown) << int(c.byte);
    EXPECT_EQ(glyph.line_art, LineArt::None) << int(c.byte);
  }
}

TEST(TerminalGlyphs, WithoutUnicodeAsciiAndLineDrawing) {
  // The letter is the one terminfo's acsc pairs with the terminal's own character.
  struct {
    std::uint8_t byte;
    char shown;
    LineArt art;
    char letter;
  } const cases[] = {
      {196, '-', LineArt::HorizontalLine, 'q'},
      {205, '=', LineArt::HorizontalLine, 'q'},
      {193, '+', LineArt::BottomTee, 'v'},
      {197, '+', LineArt::Cross, 'n'},
      {27, '<', LineArt::LeftArrow, ','},
      {218, '+', LineArt::UpperLeft, 'l'},
      {188, '+', LineArt::LowerRight, 'j'},
      {177, '#', LineArt::MediumShade, 'a'},
      {254, '#', LineArt::Block, '0'},
      {7, '*', LineArt::Bullet, '~'},
      {156, 'L', LineArt::Sterling, '}'},
      {130, 'e', LineArt::None, 0},
      {'A', 'A', LineArt::None, 0},
      {154, 'U', LineArt::None, 0},
  };
  for (auto c : cases) {
    platform::Glyph glyph = platform::cell_glyph(c.byte, false);
    EXPECT_EQ(glyph.character, static_cast<char32_t>(c.shown)) << int(c.byte);
    EXPECT_EQ(glyph.line_art, c.art) << int(c.byte);
    EXPECT_EQ(platform::vt100_letter(glyph.line_art), c.letter) << int(c.byte);
  }
  // Every byte has a printable stand-in, and ASCII stays itself.
  for (int byte = 0; byte < 256; ++byte) {
    char32_t shown = platform::cell_glyph(static_cast<std::uint8_t>(byte), false).character;
    EXPECT_TRUE(shown >= 32 && shown < 127) << byte;
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(shown, static_cast<char32_t>(byte)) << byte;
    }
  }
}

namespace {

// The locale's character for `c`, as a string; empty where the set lacks it.
std::string in_locale(char32_t c) {
  char bytes[platform::LOCALE_CHARACTER_BYTES];
  int count = platform::locale_character(c, bytes);
  return std::string(bytes, static_cast<std::size_t>(count));
}

// Sets LC_CTYPE for the test and puts back the one before.
class CharacterLocale {
 public:
  explicit CharacterLocale(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr)) {
    works_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CharacterLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
  bool works() const { return works_; }

 private:
  std::string before_;
  bool works_ = false;
};

}  // namespace

// Without Unicode a character is shown as itself where the locale's set has it: never in the
// C locale, never ASCII (its stand-in is itself), never with a byte an 8-bit terminal could
// take for a control.
TEST(TerminalGlyphs, TheLocalesOwnCharacters) {
  {
    CharacterLocale c("C");
    ASSERT_TRUE(c.works());
    EXPECT_EQ(in_locale(U'\u00DF'), "");
    EXPECT_EQ(in_locale(U'A'), "");
  }
  CharacterLocale utf8("C.UTF-8");
  if (!utf8.works()) GTEST_SKIP() << "no C.UTF-8 locale here";
  EXPECT_EQ(in_locale(U'\u00E9'), "\xc3\xa9");
  EXPECT_EQ(in_locale(U'\u2500'), "");  // E2 94 80: 0x94 would be a control
  EXPECT_EQ(in_locale(U'\u0085'), "");  // a C1 control itself
}

TEST(TerminalSize, NeedsEightyByTwentyFive) {
  EXPECT_TRUE(platform::terminal_fits(80, 25));
  EXPECT_TRUE(platform::terminal_fits(200, 60));
  EXPECT_FALSE(platform::terminal_fits(80, 24));
  EXPECT_FALSE(platform::terminal_fits(79, 25));
  EXPECT_FALSE(platform::terminal_fits(0, 0));
}

namespace {

std::vector<std::string> message_lines(int width, int height, platform::SizeHelp help = {}) {
  platform::SizeMessage message = platform::size_message(width, height, help);
  std::vector<std::string> lines;
  for (int i = 0; i < message.line_count; ++i) lines.emplace_back(message.text[i]);
  return lines;
}

}  // namespace

TEST(TerminalSize, MessageNamesBothSizes) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(message_lines(80, 24),
            (Lines{"This terminal is 80x24.", "Ribbonette needs at least 80x25.",
                   "Make it larger to go on.", "Or press F9 then Y to leave."}));
  // The way out is kept before the longer wording of the sizes, and said shorter at need.
  EXPECT_EQ(message_lines(31, 4),
            (Lines{"Ribbonette needs at least", "80x25; this terminal is 31x4.",
                   "Or press F9 then Y to leave."}));
  EXPECT_EQ(message_lines(20, 5), (Lines{"Ribbonette needs at", "least 80x25; this",
                                         "terminal is 20x5.", "Or press F9 then Y", "to leave."}));
  EXPECT_EQ(message_lines(15, 4), (Lines{"Needs 80x25,", "has 15x4.", "F9 Y: leave."}));
  EXPECT_EQ(message_lines(10, 3), (Lines{"Needs", "80x25, has", "10x3."}));
  EXPECT_EQ(message_lines(6, 2), (Lines{"Needs", "80x25."}));
  EXPECT_EQ(message_lines(4, 1), (Lines{"80x25"}));  // shown as far as it reaches
}

// Inside tmux the message says what takes the row; after F9 it asks the exit question in
// place of the way out, and keeps the question where nothing else fits.
TEST(TerminalSize, MessageHelpsOutOfTmuxAndAsksTheQuestion) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(message_lines(80, 24, {true, false}),
            (Lines{"This terminal is 80x24.", "Ribbonette needs at least 80x25.",
                   "Make it larger to go on.", "Or press F9 then Y to leave.",
                   "The tmux status line takes a row: run tmux set status off, or",
                   "make the window taller."}));
  EXPECT_EQ(message_lines(80, 24, {false, true}),
            (Lines{"This terminal is 80x24.", "Ribbonette needs at least 80x25.",
                   "Make it larger to go on.", "Leave Ribbonette (Y/N)?"}));
  EXPECT_EQ(message_lines(10, 3, {false, true}), (Lines{"80x25", "Leave", "(Y/N)?"}));
  EXPECT_EQ(message_lines(6, 2, {true, true}), (Lines{"Leave", "(Y/N)?"}));
}

// On every terminal from 10 x 3 up to one a column or a row short, in tmux or not, the message
// fits the terminal and breaks no word; it names the size needed and the size it has, or once
// F9 was pressed asks the exit question.
TEST(TerminalSize, MessageAlwaysSaysTheSizeNeeded) {
  const platform::SizeHelp helps[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (platform::SizeHelp help : helps) {
    for (int width = 10; width <= 200; ++width) {
      for (int height = 3; height <= 30; ++height) {
        if (platform::terminal_fits(width, height)) continue;
        std::vector<std::string> lines = message_lines(width, height, help);
        std::string all;
        std::string where = std::to_string(width) + "x" + std::to_string(height) +
                            (help.in_tmux ? " in tmux" : "") + (help.exit_asked ? " asked" : "");
        for (const std::string& line : lines) {
          EXPECT_LE(static_cast<int>(line.size()), width) << where;
          EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ')
              << where << ": '" << line << "'";
          all += line + " ";
        }
        EXPECT_LE(static_cast<int>(lines.size()), height) << where;
        if (help.exit_asked) {
          EXPECT_NE(all.find("(Y/N)?"), std::string::npos) << where << ": " << all;
          continue;
        }
        EXPECT_NE(all.find("80x25"), std::string::npos) << where << ": " << all;
        std::string have = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_NE(all.find(have), std::string::npos) << where << ": " << all;
      }
    }
  }
}

TEST(TerminalCursor, ShapeFromTheCursorLines) {
  using platform::CursorShape;
  EXPECT_EQ(platform::cursor_shape(15, 0), CursorShape::Hidden);
  EXPECT_EQ(platform::cursor_shape(6, 7), CursorShape::Underline);
  EXPECT_EQ(platform::cursor_shape(0, 7), CursorShape::Block);
  EXPECT_EQ(platform::cursor_shape(12, 13), CursorShape::Underline);
  EXPECT_EQ(platform::cursor_shape(0, 13), CursorShape::Block);
}
