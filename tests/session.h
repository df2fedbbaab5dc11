// A whole program run on the scripted machine, driven by keys like a user at the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/scan_codes.h"
#include "tests/support/scripted_machine.h"

using platform::Keystroke;
using platform::PortName;
using platform::PortName::COM1;
using platform::PortName::COM2;
using platform::PortName::LPT1;
using platform::PortName::LPT2;
using platform::PortName::LPT3;

// Keys by name, as the keyboard gives them.
namespace keys {
constexpr Keystroke plain(std::uint8_t c) {
  return {c, 0};
}
constexpr Keystroke extended(std::uint8_t s) {
  return {0, s};
}
inline constexpr Keystroke ENTER = plain(13), ESC = plain(27), TAB = plain(9), BACKSPACE = plain(8),
                           SPACE = plain(' ');
inline constexpr Keystroke F1 = extended(scan::F1), F2 = extended(scan::F2),
                           F3 = extended(scan::F3), F4 = extended(scan::F4),
                           F5 = extended(scan::F5), F6 = extended(scan::F6),
                           F7 = extended(scan::F7), F8 = extended(scan::F8),
                           F9 = extended(scan::F9), F10 = extended(scan::F10);
inline constexpr Keystroke SHIFT_TAB = extended(scan::SHIFT_TAB), HOME = extended(scan::HOME),
                           END = extended(scan::END), LEFT = extended(scan::LEFT),
                           RIGHT = extended(scan::RIGHT), UP = extended(scan::UP),
                           DOWN = extended(scan::DOWN), PGUP = extended(scan::PGUP),
                           PGDN = extended(scan::PGDN), INS = extended(scan::INS),
                           DEL = extended(scan::DEL);
}  // namespace keys

struct SessionOptions {
  std::uint8_t video_mode = 3;  // the adapter's mode when the program starts
  char port_code = '0';         // the settings block as the executable carries it
  char printer_type = 'D';
  std::string user_file = {};  // the user's own settings file; none by default
  bool packaged = false;       // the program's file belongs to a package
};

class Session {
 public:
  explicit Session(SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Keys are handed to the program together at the next look at the machine, so a test
  // can type ahead exactly as a user can.
  Session& type(std::string_view text);
  Session& key(Keystroke key);
  Session& keys(std::initializer_list<Keystroke> list);

  // Looking at the machine: each waits until the program has used every key given.
  Session& settle();                        // before reading `state` directly
  std::string row(int r);                   // the 80 characters of a screen row
  std::string text(int r, int c, int len);  // part of a row
  std::uint8_t attr(int r, int c);
  std::uint8_t cell(int r, int c);
  std::string screen();  // all 25 rows, one line each
  std::string status();  // "Column: NN" as row 18 shows it
  int cursor_row();
  int cursor_column();
  bool cursor_hidden();
  bool cursor_block();
  int tones();  // tones sounded since the start
  std::string printed(PortName port = LPT1);
  bool ended();
  int exit_code();
  platform::ScriptedMachine& machine();  // settled, for the ports and the video memory
  // Part of a row of the screen as the user last saw it (the machine's shown screen); safe to
  // call from the program's side, in a port's hook.
  std::string shown_text(int r, int c, int len);

 private:
  void release();

  platform::ScriptedMachine machine_{true};
  std::vector<Keystroke> pending_;
  std::thread program_;
};
