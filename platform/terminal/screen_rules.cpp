// Code page 437 bytes to what the terminal shows, the terminal's size rule, its message, and
// the cursor shape rule.
#include "platform/terminal/screen_rules.h"

#include <array>
#include <cstdio>
#include <iterator>

#include "platform/cp437.h"
#include "platform/machine.h"

namespace platform {

namespace {

// The nearest ASCII character for every byte, for terminals without Unicode.
constexpr char ascii_stand_in[257] =
    " oo*****#o#*****"
    "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";

// Each line-drawing character, in the order of LineArt: the VT100 letter it goes by and the
// code page bytes drawn with it (single and double lines alike).
struct LineArtRow {
  // Doubles as the row's index: vt100_letter looks rows up by this value without searching.
  LineArt art;
  char vt100_letter;
  std::uint8_t bytes[4];  // 0 ends a shorter list
};

// A new kind needs its row at the same position as in the enum. None holds the first place with no
// letter and no bytes, so it marks nothing in the finished table.
constexpr LineArtRow line_art_rows[] = {
    {LineArt::None, 0, {}},
    {LineArt::HorizontalLine, 'q', {196, 205}},
    {LineArt::VerticalLine, 'x', {179, 186}},
    {LineArt::UpperLeft, 'l', {218, 201, 213, 214}},
    {LineArt::UpperRight, 'k', {191, 187, 184, 183}},
    {LineArt::LowerLeft, 'm', {192, 200, 212, 211}},
    {LineArt::LowerRight, 'j', {217, 188, 190, 189}},
    {LineArt::LeftTee, 't', {195, 204, 198, 199}},
    {LineArt::RightTee, 'u', {180, 185, 181, 182}},
    {LineArt::TopTee, 'w', {194, 203, 209, 210}},
    {LineArt::BottomTee, 'v', {193, 202, 207, 208}},
    {LineArt::Cross, 'n', {197, 206, 216, 215}},
    {LineArt::LightShade, 'h', {176}},
    {LineArt::MediumShade, 'a', {177, 178}},
    {LineArt::Block, '0', {219, 254}},
    {LineArt::LeftArrow, ',', {27}},
    {LineArt::RightArrow, '+', {26}},
    {LineArt::UpArrow, '-', {24}},
    {LineArt::DownArrow, '.', {25}},
    {LineArt::Diamond, '`', {4}},
    {LineArt::Degree, 'f', {248}},
    {LineArt::PlusMinus, 'g', {241}},
    {LineArt::Bullet, '~', {7, 249, 250}},
    {LineArt::LessEqual, 'y', {243}},
    {LineArt::GreaterEqual, 'z', {242}},
    {LineArt::Pi, '{', {227}},
    {LineArt::Sterling, '}', {156}},
};

constexpr bool rows_in_enum_order() {
  // Compares each row's enum value with its index; one swapped pair is enough to return false and
  // stop the build.
  for (std::size_t i = 0; i < std::size(line_art_rows); ++i)
    if (static_cast<std::size_t>(line_art_rows[i].art) != i) return false;
  return true;
}
// The lookup in vt100_letter has no range check, so with a row missing the last kind would read
// past the table.
static_assert(std::size(line_art_rows) == LINE_ART_KINDS, "a row for every line-drawing kind");
static_assert(rows_in_enum_order(), "the rows stand in the order of LineArt");

// What each of the 256 bytes is drawn as without Unicode.
struct Drawn {
  char ascii;
  LineArt art;
};

constexpr std::array<Drawn, 256> make_drawn() {
  std::array<Drawn, 256> drawn{};
  for (std::size_t byte = 0; byte < drawn.size(); ++byte)
    drawn[byte] = {ascii_stand_in[byte], LineArt::None};
  for (const LineArtRow& row : line_art_rows)
    for (std::uint8_t byte : row.bytes)
      if (byte != 0) drawn[byte].art = row.art;
  return drawn;
}

constexpr std::array<Drawn, 256> drawn_without_unicode = make_drawn();

// No byte is listed under two line-drawing characters.
constexpr bool each_byte_once() {
  // A byte listed under two kinds counts twice here but marks one table entry, because the later
  // row overwrites the earlier; the totals then differ, 2 against 1 for that byte.
  int listed = 0;
  for (const LineArtRow& row : line_art_rows)
    for (std::uint8_t byte : row.bytes) listed += byte != 0;
  int drawn = 0;
  for (const Drawn& entry : drawn_without_unicode) drawn += entry.art != LineArt::None;
  return listed == drawn;
}
static_assert(each_byte_once(), "each byte is drawn as one line-drawing character");

}  // namespace

Glyph cell_glyph(std::uint8_t byte, bool unicode) {
  if (unicode) return {cp437_to_unicode[byte], LineArt::None};
  const Drawn& drawn = drawn_without_unicode[byte];
  return {static_cast<char32_t>(drawn.ascii), drawn.art};
}

char vt100_letter(LineArt art) {
  return line_art_rows[static_cast<std::size_t>(art)].vt100_letter;
}

// An exact match fits; one column or one row short does not, however large the other side is.
bool terminal_fits(int width, int height) {
  return width >= SCREEN_COLUMNS && height >= SCREEN_ROWS;
}

SizeMessage size_message(int width, int height) {
  SizeMessage message{};
  // A 60 by 20 terminal gives "This terminal is 60x20."; even the longest int values stay within
  // the 64 bytes.
  std::snprintf(message.text[0], sizeof message.text[0], "This terminal is %dx%d.", width, height);
  std::snprintf(message.text[1], sizeof message.text[1], "Ribbonette needs at least %dx%d.",
                SCREEN_COLUMNS, SCREEN_ROWS);
  std::snprintf(message.text[2], sizeof message.text[2], "Make it larger to go on.");
  return message;
}

// Equal lines still show a cursor: 7 and 7 give an underline, 0 and 0 a block, while 7 and 6 hide
// it.
CursorShape cursor_shape(std::uint8_t start, std::uint8_t end) {
  if (start > end) return CursorShape::Hidden;
  if (start == 0) return CursorShape::Block;
  return CursorShape::Underline;
}

}  // namespace platform
