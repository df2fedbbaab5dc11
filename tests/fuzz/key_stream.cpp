// Reading bytes as a session, writing a session down, and running it on the scripted machine.
#include "key_stream.h"

#include <cstdio>

#include "app/main_loop.h"
#include "base/program_state.h"
#include "invariants.h"
#include "platform/scan_codes.h"
#include "tests/support/scripted_machine.h"
#include "typing/typing_screen.h"

using namespace ribbonet;

namespace {

constexpr std::uint8_t EXTENDED_KEY = 0x00;
constexpr std::uint8_t PRINTER_CHANGE = 0xFF;
// Colour text, colour text without burst, monochrome, and a graphics mode the program leaves.
constexpr std::uint8_t START_MODES[4] = {3, 2, 7, 0x13};
// While the manual prints, a user types about one key per this many bytes printed.
constexpr long BYTES_PER_KEY_WHILE_PRINTING = 256;

const char* scan_name(std::uint8_t s) {
  switch (s) {
    case scan::SHIFT_TAB:
      return "S-TAB";
    case scan::F1:
      return "F1";
    case scan::F2:
      return "F2";
    case scan::F3:
      return "F3";
    case scan::F4:
      return "F4";
    case scan::F5:
      return "F5";
    case scan::F6:
      return "F6";
    case scan::F7:
      return "F7";
    case scan::F8:
      return "F8";
    case scan::F9:
      return "F9";
    case scan::F10:
      return "F10";
    case scan::HOME:
      return "HOME";
    case scan::UP:
      return "UP";
    case scan::PGUP:
      return "PGUP";
    case scan::LEFT:
      return "LEFT";
    case scan::RIGHT:
      return "RIGHT";
    case scan::END:
      return "END";
    case scan::DOWN:
      return "DOWN";
    case scan::PGDN:
      return "PGDN";
    case scan::INS:
      return "INS";
    case scan::DEL:
      return "DEL";
    default:
      return nullptr;
  }
}

std::string key_name(platform::Keystroke key) {
  char text[16];
  if (key.ascii == 0 && key.scan != 0) {
    if (const char* name = scan_name(key.scan)) return name;
    std::snprintf(text, sizeof text, "scan:0x%02x", key.scan);
    return text;
  }
  switch (key.ascii) {
    case ascii::ENTER:
      return "ENTER";
    case ascii::ESC:
      return "ESC";
    case ascii::TAB:
      return "TAB";
    case ascii::BACKSPACE:
      return "BS";
    case ascii::SPACE:
      return "SPACE";
    default:
      break;
  }
  if (key.ascii > 32 && key.ascii < 127) return std::string(1, static_cast<char>(key.ascii));
  std::snprintf(text, sizeof text, "0x%02x", key.ascii);
  return text;
}

// The way out blanks the screen in attribute 7 and leaves the normal cursor at the top left.
std::string screen_left_behind(const platform::VideoMemory& video) {
  for (const auto& row : video.cells)
    for (const platform::Cell& cell : row)
      if ((cell.character != ' ' && cell.character != 0) || cell.attribute != 7)
        return "the screen was not cleared at the end";
  if (video.cursor_row != 0 || video.cursor_column != 0)
    return "the cursor not at the top left at the end";
  if (video.cursor_start > video.cursor_end || video.cursor_start == 0)
    return "the cursor not the normal one at the end";
  return {};
}

}  // namespace

KeyStream decode_key_stream(const std::uint8_t* data, std::size_t size) {
  KeyStream stream;
  if (size == 0) return stream;
  std::uint8_t start = data[0];
  stream.port_code = static_cast<char>('0' + start % 6);
  stream.printer_type = (start / 6) % 2 == 0 ? DOT_MATRIX : LETTER_QUALITY;
  stream.video_mode = START_MODES[(start / 12) % 4];
  stream.program_files = (start / 48) % 2 == 0;
  for (std::size_t i = 1; i < size; ++i) {
    std::uint8_t b = data[i];
    if ((b == EXTENDED_KEY || b == PRINTER_CHANGE) && i + 1 == size) break;
    if (b == EXTENDED_KEY) {
      stream.keys.push_back({0, data[++i]});
    } else if (b == PRINTER_CHANGE) {
      std::uint8_t p = data[++i];
      if (p == PRINTER_CHANGE)
        stream.keys.push_back({p, 0});
      else
        stream.refusals.push_back({stream.keys.size(), p});
    } else {
      stream.keys.push_back({b, 0});
    }
  }
  return stream;
}

std::string describe(const KeyStream& stream) {
  char text[40];
  std::snprintf(text, sizeof text, "start %c %c mode %u%s |", stream.port_code, stream.printer_type,
                stream.video_mode, stream.program_files ? "" : " no files");
  std::string out = text;
  std::size_t change = 0;
  for (std::size_t k = 0; k <= stream.keys.size(); ++k) {
    for (; change < stream.refusals.size() && stream.refusals[change].key_index == k; ++change) {
      std::snprintf(text, sizeof text, " refuse:0x%02x", stream.refusals[change].pattern);
      out += text;
    }
    // Appended piece by piece: `" " + key_name(...)` inserts at the front of the temporary,
    // which GCC 12 at -O3 takes for an overlapping copy (-Wrestrict, a known false alarm).
    if (k < stream.keys.size()) {
      out += ' ';
      out += key_name(stream.keys[k]);
    }
  }
  return out;
}

SessionOutcome run_key_stream(const KeyStream& stream) {
  reset_program_state();
  settings_block.port_code = stream.port_code;
  settings_block.stored_printer_type = stream.printer_type;

  platform::ScriptedMachine machine(false);
  machine.video = {};
  machine.video.mode = stream.video_mode;
  for (int p = 0; p < platform::PORT_COUNT; ++p)
    machine.port(static_cast<platform::PortName>(p)).record = false;
  platform::use_machine(machine);

  SessionOutcome outcome;
  std::size_t next_change = 0;
  std::uint8_t pattern = 0;
  long offers_since_change = 0;
  long offers_at_arrival = 0;
  bool nul_typed = false;  // a 0 went into the line: the screen shows it as a blank

  machine.refuse_hook = [&](platform::PortKind, int, std::uint8_t) {
    ++outcome.bytes_offered;
    long n = offers_since_change++;
    return ((pattern >> (n % 8)) & 1) != 0;
  };
  auto hand_over_next_key = [&] {
    for (; next_change < stream.refusals.size() &&
           stream.refusals[next_change].key_index == outcome.keys_used;
         ++next_change) {
      pattern = stream.refusals[next_change].pattern;
      offers_since_change = 0;
    }
    if (outcome.keys_used == stream.keys.size()) return;
    platform::Keystroke key = stream.keys[outcome.keys_used++];
    if (key.scan == 0 && key.ascii == 0) nul_typed = true;
    machine.add_key(key);
  };
  machine.keyboard_hook = [&](bool reading) {
    if (machine.keys_left() != 0) return;
    // Typed while the manual prints: a key arrives only after some bytes went out, so that
    // emptying the keyboard does not swallow the rest of the session at once, and a short
    // session still lives to see a page pause.
    if (!reading) {
      if (outcome.bytes_offered - offers_at_arrival < BYTES_PER_KEY_WHILE_PRINTING) return;
      offers_at_arrival = outcome.bytes_offered;
    }
    hand_over_next_key();
  };

  try {
    // The main loop's own steps, with the rules checked between keys.
    init_typing_screen();
    for (;;) {
      outcome.broken = broken_invariant();
      if (outcome.broken.empty() && !nul_typed) outcome.broken = broken_screen();
      if (!outcome.broken.empty()) {
        outcome.broken += " after key " + std::to_string(outcome.keys_used);
        break;
      }
      handle_key(read_key());
    }
  } catch (const platform::ScriptedMachine::ScriptOver&) {
  } catch (const platform::ScriptedMachine::ProcessEnded& end) {
    outcome.ended = true;
    outcome.exit_code = end.exit_code;
    outcome.broken = end.exit_code != 0 ? "ended with code " + std::to_string(end.exit_code)
                                        : screen_left_behind(machine.video);
  }
  return outcome;
}
