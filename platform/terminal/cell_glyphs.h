// How a code page 437 byte is shown: its Unicode character in a UTF-8 locale, otherwise an
// ASCII character or a character of the terminal's line-drawing set.
#pragma once

#include <cstdint>

namespace platform {

// The line-drawing characters a terminal without Unicode can still show.
enum class LineArt : std::uint8_t {
  None,
  HorizontalLine,
  VerticalLine,
  UpperLeft,
  UpperRight,
  LowerLeft,
  LowerRight,
  LeftTee,
  RightTee,
  TopTee,
  BottomTee,
  Cross,
  LightShade,
  MediumShade,
  Block,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Diamond,
  Degree,
  PlusMinus,
  Bullet,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
};

struct Glyph {
  char32_t character;  // the Unicode character, or the ASCII stand-in
  LineArt line_art;    // without Unicode: the line-drawing character to show instead, if any
};

Glyph cell_glyph(std::uint8_t byte, bool unicode);

}  // namespace platform
