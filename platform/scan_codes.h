// PC keyboard: the scan codes of the extended keys and the codes of the plain control keys,
// which are also the control bytes a printer acts on.
#pragma once

#include <cstdint>

namespace scan {
inline constexpr std::uint8_t SHIFT_TAB = 0x0F;
inline constexpr std::uint8_t F1 = 0x3B;
inline constexpr std::uint8_t F2 = 0x3C;
inline constexpr std::uint8_t F3 = 0x3D;
inline constexpr std::uint8_t F4 = 0x3E;
inline constexpr std::uint8_t F5 = 0x3F;
inline constexpr std::uint8_t F6 = 0x40;
inline constexpr std::uint8_t F7 = 0x41;
inline constexpr std::uint8_t F8 = 0x42;
inline constexpr std::uint8_t F9 = 0x43;
inline constexpr std::uint8_t F10 = 0x44;
inline constexpr std::uint8_t HOME = 0x47;
inline constexpr std::uint8_t UP = 0x48;
inline constexpr std::uint8_t PGUP = 0x49;
inline constexpr std::uint8_t LEFT = 0x4B;
inline constexpr std::uint8_t RIGHT = 0x4D;
inline constexpr std::uint8_t END = 0x4F;
inline constexpr std::uint8_t DOWN = 0x50;
inline constexpr std::uint8_t PGDN = 0x51;
inline constexpr std::uint8_t INS = 0x52;
inline constexpr std::uint8_t DEL = 0x53;
}  // namespace scan

namespace ascii {
inline constexpr std::uint8_t BELL = 7;  // a beep when written; also ends a terminal's reply
inline constexpr std::uint8_t BACKSPACE = 8;
inline constexpr std::uint8_t TAB = 9;
inline constexpr std::uint8_t LINE_FEED = 10;
inline constexpr std::uint8_t FORM_FEED = 12;
inline constexpr std::uint8_t ENTER = 13;
inline constexpr std::uint8_t CARRIAGE_RETURN = ENTER;  // the same byte, sent to a printer
inline constexpr std::uint8_t ESC = 27;
inline constexpr std::uint8_t SPACE = 32;
}  // namespace ascii
