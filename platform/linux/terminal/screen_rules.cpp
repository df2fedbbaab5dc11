// Code page 437 bytes to what the terminal shows, the terminal's size rule, its message, and
// the cursor shape rule.
#include "platform/linux/terminal/screen_rules.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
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
  LineArt art;
  char vt100_letter;
  std::uint8_t bytes[4];  // 0 ends a shorter list
};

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
  for (std::size_t i = 0; i < std::size(line_art_rows); ++i)
    if (static_cast<std::size_t>(line_art_rows[i].art) != i) return false;
  return true;
}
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

int locale_character(char32_t character, char (&bytes)[LOCALE_CHARACTER_BYTES]) {
  // Below U+00A0 are ASCII, whose stand-ins are the characters themselves, and the C1 controls.
  if (character < 0xA0 || character > 0x10FFFF) return 0;
  const auto wide = static_cast<wchar_t>(character);
  if (wcwidth(wide) != 1) return 0;
  char converted[MB_LEN_MAX];
  std::mbstate_t state{};
  std::size_t count = std::wcrtomb(converted, wide, &state);
  if (count == static_cast<std::size_t>(-1) || count == 0 || count > LOCALE_CHARACTER_BYTES)
    return 0;
  // A byte below 0xA0 could be a control of an 8-bit terminal (0x9B begins a sequence).
  for (std::size_t i = 0; i < count; ++i)
    if (static_cast<unsigned char>(converted[i]) < 0xA0) return 0;
  std::memcpy(bytes, converted, count);
  return static_cast<int>(count);
}

char vt100_letter(LineArt art) {
  return line_art_rows[static_cast<std::size_t>(art)].vt100_letter;
}

bool terminal_fits(int width, int height) {
  return width >= SCREEN_COLUMNS && height >= SCREEN_ROWS;
}

namespace {

// The ways of saying the terminal is too small, longest first, each in up to three paragraphs
// that start on lines of their own. "%h" stands for the size the terminal has, "%n" for the
// size needed. The first three name both sizes.
struct SizeWording {
  const char* paragraphs[3];
};

constexpr SizeWording size_wordings[] = {
    {{"This terminal is %h.", "Ribbonette needs at least %n.", "Make it larger to go on."}},
    {{"Ribbonette needs at least %n; this terminal is %h."}},
    {{"Needs %n, has %h."}},
    {{"Needs %n."}},
    {{"%n"}},
};
constexpr int WORDINGS_WITH_BOTH_SIZES = 3;

// What follows the sizes, each in a paragraph of its own: the way out, said shorter where room
// is short, or the exit question once F9 was pressed, and in tmux what takes the row.
constexpr const char* LEAVE_HINT = "Or press F9 then Y to leave.";
constexpr const char* LEAVE_HINT_SHORT = "F9 Y: leave.";
constexpr const char* EXIT_QUESTION = "Leave Ribbonette (Y/N)?";
constexpr const char* EXIT_QUESTION_SHORT = "Leave (Y/N)?";
constexpr const char* TMUX_HINT =
    "The tmux status line takes a row: run tmux set status off, or make the window taller.";

// The paragraph with the sizes written in.
void fill_in(const char* wording, const char* have, const char* need, char* out, std::size_t size) {
  std::size_t used = 0;
  auto put = [&](char c) {
    if (used + 1 < size) out[used++] = c;
  };
  for (const char* p = wording; *p; ++p) {
    if (p[0] == '%' && (p[1] == 'h' || p[1] == 'n')) {
      for (const char* q = p[1] == 'h' ? have : need; *q; ++q) put(*q);
      ++p;
    } else {
      put(*p);
    }
  }
  out[used] = '\0';
}

// Adds a paragraph's words to the message in lines of `width` at most, each word whole; false
// where a word is wider than that or the lines would be more than `height`.
bool lay_out_paragraph(const char* text, int width, int height, SizeMessage& message) {
  char* line = nullptr;
  int length = 0;
  for (const char* word = text; *word;) {
    while (*word == ' ') ++word;
    if (!*word) break;
    int word_length = 0;
    while (word[word_length] && word[word_length] != ' ') ++word_length;
    if (word_length > width) return false;
    if (line && length + 1 + word_length <= width) {
      line[length++] = ' ';
    } else {
      if (message.line_count == height || message.line_count == SIZE_MESSAGE_LINES) return false;
      line = message.text[message.line_count++];
      length = 0;
    }
    std::memcpy(line + length, word, static_cast<std::size_t>(word_length));
    length += word_length;
    line[length] = '\0';
    word += word_length;
  }
  return true;
}

// Lays the wording (none: the extras alone) and then the extras out; false where they do not
// fit the terminal.
bool lay_out(const SizeWording* wording, const char* const (&extras)[2], const char* have,
             const char* need, int width, int height, SizeMessage& message) {
  constexpr int LINE_ROOM = static_cast<int>(sizeof message.text[0]) - 1;
  if (width > LINE_ROOM) width = LINE_ROOM;
  message = SizeMessage{};
  char text[128];  // the longest paragraph with its sizes
  for (int i = 0; wording && i < 3 && wording->paragraphs[i]; ++i) {
    fill_in(wording->paragraphs[i], have, need, text, sizeof text);
    if (!lay_out_paragraph(text, width, height, message)) return false;
  }
  for (const char* extra : extras)
    if (extra && !lay_out_paragraph(extra, width, height, message)) return false;
  return true;
}

}  // namespace

SizeMessage size_message(int width, int height, SizeHelp help) {
  char have[32];
  char need[32];
  std::snprintf(have, sizeof have, "%dx%d", width, height);
  std::snprintf(need, sizeof need, "%dx%d", SCREEN_COLUMNS, SCREEN_ROWS);
  const char* tmux = help.in_tmux ? TMUX_HINT : nullptr;
  SizeMessage message{};
  if (help.exit_asked) {
    // The question comes first: with the sizes said as long as room allows, else alone.
    const char* const asked[][2] = {
        {EXIT_QUESTION, tmux}, {EXIT_QUESTION, nullptr}, {EXIT_QUESTION_SHORT, nullptr}};
    for (const SizeWording& wording : size_wordings)
      for (const auto& extras : asked)
        if (lay_out(&wording, extras, have, need, width, height, message)) return message;
    if (lay_out(nullptr, asked[2], have, need, width, height, message)) return message;
  } else {
    // The way out is worth more than the long wording, the sizes more than the way out.
    const char* const hints[][2] = {
        {LEAVE_HINT, tmux}, {LEAVE_HINT, nullptr}, {LEAVE_HINT_SHORT, nullptr}, {nullptr, nullptr}};
    for (const auto& extras : hints)
      for (int w = 0; w < WORDINGS_WITH_BOTH_SIZES; ++w)
        if (lay_out(&size_wordings[w], extras, have, need, width, height, message)) return message;
    for (const SizeWording& wording : size_wordings)
      for (const auto& extras : hints)
        if (lay_out(&wording, extras, have, need, width, height, message)) return message;
  }
  // Narrower than the size needed itself: it is shown as far as the terminal reaches.
  message = SizeMessage{};
  std::snprintf(message.text[0], sizeof message.text[0], "%s", need);
  message.line_count = 1;
  return message;
}

CursorShape cursor_shape(std::uint8_t start, std::uint8_t end) {
  if (start > end) return CursorShape::Hidden;
  if (start == 0) return CursorShape::Block;
  return CursorShape::Underline;
}

}  // namespace platform
