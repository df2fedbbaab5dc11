// The only place where the program touches the screen, the keyboard and the speaker.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace ribbonet {

using platform::Keystroke;

// A plain key is known by its character, its scan code 0; an extended key by its scan code.
constexpr bool is_plain(Keystroke key, std::uint8_t character) {
  return key.scan == 0 && key.ascii == character;
}
constexpr bool is_extended(Keystroke key, std::uint8_t scan_code) {
  return scan_code != 0 && key.scan == scan_code;
}

inline constexpr std::uint8_t NORMAL = 7;     // light grey on black
inline constexpr std::uint8_t REVERSE = 112;  // black on light grey

void ensure_text_mode();
void read_video_state();
void set_cursor(int row, int column);
void write_cell(std::uint8_t character, std::uint8_t attribute);
void write_teletype(std::uint8_t character);
// As write_teletype, but carriage return, line feed, backspace and bell are shown as their
// glyphs instead of acting: the way typed control codes look in a line.
void write_teletype_glyph(std::uint8_t character);
std::uint8_t read_char_at_cursor();
// Blanks the whole screen with normal blanks; no row holds typed text any more.
void clear_screen();
// Rows top..bottom hold typed text: their bytes are the typing port's code page.
void mark_typed_rows(int top_row, int bottom_row);
// Moves the window's rows up by `lines` (0, or its height, blanks it); the rows that come in
// are blanks of `attribute`.
void scroll_window_up(int lines, int top_row, int left_column, int bottom_row, int right_column,
                      std::uint8_t attribute);
void hide_cursor();
void normal_cursor();
void insert_cursor();
// The next key, a plain key with scan code 0.
Keystroke read_keystroke();
// Reads and drops every key waiting, never waits; true when one of them was `character`.
bool drain_keys_for(std::uint8_t character);
// Lets a key still being decided (a lone ESC within the escape delay) become a waiting key.
void settle_keys();
// Brings the screen up to date now; the next key read would do it too, but later.
void show_screen();
void beep();

}  // namespace ribbonet
