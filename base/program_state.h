// The one record of the program's state, the settings block kept inside the executable, and
// the port a port code selects.
#pragma once

#include <cstdint>

namespace ribbonet {

using int16 = std::int16_t;
using uint8 = std::uint8_t;

enum class TypingMode : int16 { Line = 0, Character = 1 };

// Where the print head stands against head_column after the user gave up printing.
enum class HeadPlace : int16 {
  Known,        // at head_column of the current paper line
  LineEndOwed,  // still on the paper line that was given up: the next print starts a fresh one
  ColumnLost,   // somewhere on this paper line: the next print returns it and lays the blanks
};

inline constexpr int LINE_CELLS = 80;        // columns of a typed line
inline constexpr int HISTORY_LINES = 12;     // printed lines kept on the typing screen
inline constexpr char LETTER_QUALITY = 'L';  // printer kinds as stored
inline constexpr char DOT_MATRIX = 'D';

// The four bytes of initialised data that hold the saved printer settings.
struct SettingsBlock {
  char marker[2];            // proves that a file is a copy of this build
  char port_code;            // '0'..'5': LPT1, LPT2, LPT3, COM1, COM2, PRN
  char stored_printer_type;  // 'L' or 'D', as saved; read once at start
};
extern SettingsBlock settings_block;

// The one record of the program, by area. Every operation reaches the area it works on
// through `state`, as the keys lead from one screen to the next.
struct ProgramState {
  // The line being typed, the cursor on it, and the printed lines above it.
  struct Typing {
    int16 column = 10;                          // cursor column, left_margin .. right_margin + 1
    TypingMode typing_mode = TypingMode::Line;  // Line or Character
    bool insert_on = false;                     // insert mode; only ever on in Line mode
    char line_buffer[LINE_CELLS + 2] = {};  // cell k holds column k (1..80), then a NUL; 0 unused
    char history_lines[HISTORY_LINES][LINE_CELLS + 1] = {};  // the last twelve printed lines
    int16 history_order[HISTORY_LINES] = {};                 // slot numbers, oldest line first
  } typing;

  // The margins, and the ruler that shows them beside the tab stops.
  struct Margins {
    int16 left_margin = 10;           // left margin column, 1..79
    int16 right_margin = 70;          // right margin column, above left_margin, at most 80
    char ruler[LINE_CELLS + 1] = {};  // row 17: ticks, 'T' tab stops, '[' and ']' margins
    char saved_under_left = 0;        // what '[' covers on the ruler
    char saved_under_right = 0;       // what ']' covers on the ruler
  } margins;

  // The printer, the port it is on, and where its head stands.
  struct Printer {
    char printer_type = 0;                    // working printer kind, 'L' or 'D'
    int16 parallel_port = 0;                  // parallel port 0..2 that receives output, or -1
    int16 serial_port = -1;                   // serial port 0..1 that receives output, or -1
    int16 head_column = 0;                    // characters sent on the current paper line
    HeadPlace head_place = HeadPlace::Known;  // whether the head really stands at head_column
    bool paper_line_begun = false;            // a byte of the current paper line reached paper
    bool abort_printing = false;  // the user gave up the print run (printer/ owns it): nothing sent
  } printer;

  // The screen, and what stands on it only until the next key.
  struct Screen {
    uint8 video_mode = 0;      // video mode read at start: 2, 3 or 7
    bool notice_shown = true;  // the notice line is on its row until the first key
    int16 message_row = -1;    // row of the message on screen, -1 when none
  } screen;

  // The dialogs and the manual.
  struct Dialogs {
    char left_margin_digits[3] = {'1', '0', 0};   // two-digit form of left_margin
    char right_margin_digits[3] = {'7', '0', 0};  // two-digit form of right_margin
    int16 current_page = 0;  // instruction page shown by the viewer, 0 = contents
  } dialogs;
};
extern ProgramState state;

// Puts the state and the settings block back to their values in a fresh process.
void reset_program_state();

// The port codes, as stored less '0': LPT1..LPT3 are 0..2, COM1 and COM2 3 and 4, PRN 5.
inline constexpr int FIRST_SERIAL_CODE = 3;
inline constexpr int PRN_CODE = 5;

// Selects the parallel or serial port that receives the output from a port code.
// A settings byte that is no port code (a damaged file) stands for the first port.
constexpr int port_code_or_first(int code) {
  return code >= 0 && code <= PRN_CODE ? code : 0;
}
void apply_port_code(int code);

}  // namespace ribbonet
