// The rules for what the terminal shows: how a code page 437 byte is drawn (its Unicode
// character in a UTF-8 locale, otherwise the character in the locale's own set where the set
// has it, else an ASCII character or a character of the terminal's line-drawing set), whether the
// terminal is large enough, the message when it is not, and the cursor shape that video memory's
// cursor lines stand for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The line-drawing characters a terminal without Unicode can still show. Sterling stays last:
// LINE_ART_KINDS counts from it.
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
inline constexpr std::size_t LINE_ART_KINDS = static_cast<std::size_t>(LineArt::Sterling) + 1;

struct Glyph {
  char32_t character;  // the Unicode character, or the ASCII stand-in
  LineArt line_art;    // without Unicode: the line-drawing character to show instead, if any
};

Glyph cell_glyph(std::uint8_t byte, bool unicode);

// The bytes of `character` in the character set of the locale (LC_CTYPE), for a character
// above ASCII that the set has, shown in one column and written without a control byte;
// 0 where the set lacks it.
inline constexpr int LOCALE_CHARACTER_BYTES = 4;
int locale_character(char32_t character, char (&bytes)[LOCALE_CHARACTER_BYTES]);

// The letter terminfo's acsc names a line-drawing character by (the VT100's), or 0 for None.
char vt100_letter(LineArt art);

bool terminal_fits(int width, int height);

// The message shown instead of the screen in a terminal that is too small, naming the size
// needed and the size it has, and the way out (F9 then Y): its lines (each NUL-terminated) as
// wide as the terminal at most, the words kept whole, and no more of them than the terminal has
// rows. Where the whole message does not fit it is said shorter, down to the size needed alone.
// Once F9 was pressed it asks the exit question instead, which it never leaves out.
inline constexpr int SIZE_MESSAGE_LINES = 12;
struct SizeMessage {
  char text[SIZE_MESSAGE_LINES][64];
  int line_count = 0;
};
struct SizeHelp {
  bool in_tmux = false;     // tmux's status line takes a row: said how to get it back
  bool exit_asked = false;  // F9 was pressed: Y leaves
};
SizeMessage size_message(int width, int height, SizeHelp help = {});

enum class CursorShape : std::uint8_t { Hidden, Underline, Block };

// Start line after end line hides the cursor; a cursor from the top line down is a block.
CursorShape cursor_shape(std::uint8_t start, std::uint8_t end);

}  // namespace platform
