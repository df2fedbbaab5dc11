// Code page 437 bytes to what the terminal shows.
#include "platform/terminal/cell_glyphs.h"

#include "platform/cp437.h"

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

// The line-drawing set has one weight of line, so single, double and mixed forms share a value:
// 218, 201, 213 and 214 all become UpperLeft.
LineArt line_art_for(std::uint8_t byte) {
  switch (byte) {
    case 196:
    case 205:
      return LineArt::HorizontalLine;
    case 179:
    case 186:
      return LineArt::VerticalLine;
    case 218:
    case 201:
    case 213:
    case 214:
      return LineArt::UpperLeft;
    case 191:
    case 187:
    case 184:
    case 183:
      return LineArt::UpperRight;
    case 192:
    case 200:
    case 212:
    case 211:
      return LineArt::LowerLeft;
    case 217:
    case 188:
    case 190:
    case 189:
      return LineArt::LowerRight;
    case 195:
    case 204:
    case 198:
    case 199:
      return LineArt::LeftTee;
    case 180:
    case 185:
    case 181:
    case 182:
      return LineArt::RightTee;
    case 194:
    case 203:
    case 209:
    case 210:
      return LineArt::TopTee;
    case 193:
    case 202:
    case 207:
    case 208:
      return LineArt::BottomTee;
    case 197:
    case 206:
    case 216:
    case 215:
      return LineArt::Cross;
    case 176:
      return LineArt::LightShade;
    case 177:
    // There is no darker shade in LineArt, so 178 looks the same as 177 when line drawing is used.
    case 178:
      return LineArt::MediumShade;
    case 219:
    case 254:
      return LineArt::Block;
    case 27:
      return LineArt::LeftArrow;
    case 26:
      return LineArt::RightArrow;
    case 24:
      return LineArt::UpArrow;
    case 25:
      return LineArt::DownArrow;
    case 4:
      return LineArt::Diamond;
    case 248:
      return LineArt::Degree;
    case 241:
      return LineArt::PlusMinus;
    case 7:
    case 249:
    case 250:
      return LineArt::Bullet;
    case 243:
      return LineArt::LessEqual;
    case 242:
      return LineArt::GreaterEqual;
    case 227:
      return LineArt::Pi;
    case 156:
      return LineArt::Sterling;
    default:
      return LineArt::None;
  }
}

}  // namespace

// Without Unicode both choices are returned, because only the caller knows which line-drawing
// characters the terminal has. Byte 205 gives '=' with HorizontalLine: ScreenOutput::draw_cell
// looks for the terminal's character for 'q' and falls back to '=' if there is none. With Unicode
// the character alone decides, so the line art is None.
Glyph cell_glyph(std::uint8_t byte, bool unicode) {
  if (unicode) return {cp437_to_unicode[byte], LineArt::None};
  return {static_cast<char32_t>(ascii_stand_in[byte]), line_art_for(byte)};
}

}  // namespace platform
