// What the terminal shows for each code page 437 byte, the size it needs, and the cursor shape
// video memory's cursor lines stand for.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/cell_glyphs.h"
#include "platform/terminal/screen_rules.h"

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
  struct {
    std::uint8_t byte;
    char shown;
    LineArt art;
  } const cases[] = {
      {196, '-', LineArt::HorizontalLine}, {193, '+', LineArt::BottomTee},
      {197, '+', LineArt::Cross},          {27, '<', LineArt::LeftArrow},
      {130, 'e', LineArt::None},           {'A', 'A', LineArt::None},
      {154, 'U', LineArt::None},           {218, '+', LineArt::UpperLeft},
  };
  for (auto c : cases) {
    platform::Glyph glyph = platform::cell_glyph(c.byte, false);
    EXPECT_EQ(glyph.character, static_cast<char32_t>(c.shown)) << int(c.byte);
    EXPECT_EQ(glyph.line_art, c.art) << int(c.byte);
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

TEST(TerminalSize, NeedsEightyByTwentyFive) {
  EXPECT_TRUE(platform::terminal_fits(80, 25));
  EXPECT_TRUE(platform::terminal_fits(200, 60));
  EXPECT_FALSE(platform::terminal_fits(80, 24));
  EXPECT_FALSE(platform::terminal_fits(79, 25));
  EXPECT_FALSE(platform::terminal_fits(0, 0));
}

TEST(TerminalSize, MessageNamesBothSizes) {
  platform::SizeMessage message = platform::size_message(80, 24);
  EXPECT_EQ(std::string(message.text[0]), "This terminal is 80x24.");
  EXPECT_EQ(std::string(message.text[1]), "Ribbonette needs at least 80x25.");
  EXPECT_EQ(std::string(message.text[2]), "Make it larger to go on.");
}

TEST(TerminalCursor, ShapeFromTheCursorLines) {
  using platform::CursorShape;
  EXPECT_EQ(platform::cursor_shape(15, 0), CursorShape::Hidden);
  EXPECT_EQ(platform::cursor_shape(6, 7), CursorShape::Underline);
  EXPECT_EQ(platform::cursor_shape(0, 7), CursorShape::Block);
  EXPECT_EQ(platform::cursor_shape(12, 13), CursorShape::Underline);
  EXPECT_EQ(platform::cursor_shape(0, 13), CursorShape::Block);
}
