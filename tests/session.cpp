// The scripted session: the program runs on its own thread and waits for keys there.
#include "session.h"

#include "app/main_loop.h"
#include "base/program_state.h"

using namespace ribbonet;

// Runs main_loop on a second thread against a scripted machine, while the test's thread queues
// keys and reads results. Keys gather in pending_ until a reader calls release, which hands them
// over and waits for the machine to settle, so the screen and `state` are read between keys.
// Program state and machine are set up before the thread starts, because main_loop uses both from
// its first step.
Session::Session(SessionOptions options) {
  reset_program_state();
  settings_block.port_code = options.port_code;
  settings_block.stored_printer_type = options.printer_type;
  machine_.user_file = options.user_file;
  machine_.packaged = options.packaged;
  machine_.video = {};
  machine_.video.mode = options.video_mode;
  platform::use_machine(machine_);
  program_ = std::thread([this] {
    try {
      main_loop();
    } catch (const platform::ScriptedMachine::ProcessEnded& end) {
      machine_.mark_ended(end.exit_code);
      return;
    } catch (const platform::ScriptedMachine::ScriptOver&) {
    }
    // Reached when the script is over or main_loop returns; -1 stands for an end with no exit code
    // from the program.
    machine_.mark_ended(-1);
  });
}

Session::~Session() {
  // Stopping comes first: join would wait forever on a program still waiting for a key. Keys left
  // in pending_ are dropped.
  machine_.stop();
  program_.join();
}

Session& Session::type(std::string_view text) {
  for (char c : text) pending_.push_back(keys::plain(static_cast<std::uint8_t>(c)));
  return *this;
}

Session& Session::key(Keystroke key) {
  pending_.push_back(key);
  return *this;
}

Session& Session::keys(std::initializer_list<Keystroke> list) {
  pending_.insert(pending_.end(), list.begin(), list.end());
  return *this;
}

void Session::release() {
  machine_.add_keys(pending_.data(), pending_.size());
  pending_.clear();
  machine_.settle();
}

Session& Session::settle() {
  release();
  return *this;
}

// Must not call release: in a port's hook the program's own side would be waiting for itself to
// settle. Unlike text, it does not clip at column 80.
std::string Session::shown_text(int r, int c, int len) {
  std::string out;
  for (int i = 0; i < len; ++i)
    out.push_back(static_cast<char>(machine_.shown().cells[r][c + i].character));
  return out;
}

platform::ScriptedMachine& Session::machine() {
  release();
  return machine_;
}

std::string Session::row(int r) {
  return text(r, 0, 80);
}

std::string Session::text(int r, int c, int len) {
  release();
  std::string out;
  // Clipped at the right edge: text(r, 75, 10) gives five characters.
  for (int i = c; i < c + len && i < 80; ++i) {
    std::uint8_t ch = machine_.video.cells[r][i].character;
    // A zero cell reads as a blank here, while cell returns the 0 itself.
    out.push_back(static_cast<char>(ch == 0 ? ' ' : ch));
  }
  return out;
}

std::uint8_t Session::attr(int r, int c) {
  release();
  return machine_.video.cells[r][c].attribute;
}

std::uint8_t Session::cell(int r, int c) {
  release();
  return machine_.video.cells[r][c].character;
}

std::string Session::screen() {
  std::string out;
  for (int r = 0; r < 25; ++r) out += row(r) + "\n";
  return out;
}

std::string Session::status() {
  return text(18, 0, 10);
}

int Session::cursor_row() {
  release();
  return machine_.video.cursor_row;
}

int Session::cursor_column() {
  release();
  return machine_.video.cursor_column;
}

bool Session::cursor_hidden() {
  release();
  return machine_.video.cursor_start > machine_.video.cursor_end;
}

bool Session::cursor_block() {
  release();
  return machine_.video.cursor_start == 0;
}

int Session::tones() {
  release();
  return machine_.tones();
}

std::string Session::printed(PortName port) {
  release();
  return machine_.port(port).accepted;
}

bool Session::ended() {
  release();
  return machine_.ended();
}

int Session::exit_code() {
  release();
  return machine_.exit_code();
}
