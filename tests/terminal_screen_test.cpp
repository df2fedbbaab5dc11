// What the terminal shows for each code page 437 byte, the size it needs, and the cursor shape
// video memory's cursor lines stand for.
#include <gtest/gtest.h>

#include <string>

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
