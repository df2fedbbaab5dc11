// The scripted machine, for tests: keys come from a script, the screen is plain memory to read
// back, tones are counted, each port records the bytes it accepted or refuses when told, and
// the settings and the print file are kept in the files the test lays out, as the Linux
// machine keeps and reads them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "platform/linux/system/files.h"
#include "platform/linux/system/settings_keeper.h"
#include "platform/machine.h"

namespace platform {

enum class PortName : int { LPT1 = 0, LPT2 = 1, LPT3 = 2, COM1 = 3, COM2 = 4 };
static_assert(static_cast<int>(PortName::COM2) + 1 == PORT_COUNT, "a port for every name");

class ScriptedMachine final : public Machine {
 public:
  // Thrown into the program when its script is over, to unwind it back to the test.
  struct ScriptOver {};
  // Thrown when the program ends its process.
  struct ProcessEnded {
    int exit_code;
  };

  struct Port {
    std::string accepted;    // every byte the port took, in order
    bool ready = true;       // a port that is not ready refuses every byte
    long accept_limit = -1;  // bytes it takes before it refuses; -1 for no limit
    bool record = true;      // keep the accepted bytes
    long offers = 0;         // bytes offered, accepted or not
    std::string reason;      // why it refuses, as the machine says it; empty: it does not say
  };

  // In a threaded run the program waits for more keys when the script is empty; otherwise
  // an empty script ends the run at once.
  explicit ScriptedMachine(bool threaded = false) : threaded_(threaded) {}

  Keystroke read_keystroke() override;
  bool keystroke_waiting() override;
  void show_screen() override;
  void settle_keys() override;
  void tone() override;
  PortAnswer offer_byte(PortKind kind, int number, std::uint8_t byte) override;
  void load_settings(KeptSettings& settings, bool (*sound)(const KeptSettings&)) override;
  SettingsSaved save_settings(const char* marker, int marker_bytes, KeptSettings settings) override;
  bool refusal_reason(PortKind kind, int number, char* text, int size) override;
  int open_file(const char* path) override { return files_.open(path); }
  int read_file(int file, std::uint8_t* bytes, int count) override {
    return files_.read(file, bytes, count);
  }
  void close_file(int file) override { files_.close(file); }
  [[noreturn]] void end_process(int exit_code) override;

  // Test side.
  void add_keys(const Keystroke* keys, std::size_t count);
  void add_key(Keystroke key) { add_keys(&key, 1); }
  // A key still being decided, as a lone ESC is during a terminal's escape delay: it is not
  // seen as waiting until the keyboard is read or settled.
  void add_undecided_key(Keystroke key);
  // Waits until the program has used every key and waits for the next, or has ended.
  void settle();
  // Ends a threaded run: the waiting program unwinds.
  void stop();
  // The program has ended: by the process end with its exit code, or -1 when the script ran out.
  void mark_ended(int exit_code);

  Port& port(PortName name) { return ports_[static_cast<int>(name)]; }
  int tones() const { return tones_; }
  // The screen as the user last saw it: video memory when the program last waited for a key,
  // looked for one, or brought the screen up to date.
  const VideoMemory& shown() const { return shown_; }
  bool ended() const { return ended_; }
  int exit_code() const { return exit_code_; }
  std::size_t keys_left();
  // The user's settings file passed over as damaged at the start, until a save writes it anew;
  // an empty string when there is none.
  const char* damaged_user_settings() const { return settings_.damaged(); }

  // The program's own file as the test lays it out; by default RIBBONET.EXE in the current
  // directory, never the test program itself.
  std::string own_file = "RIBBONET.EXE";
  // The user's own settings file; by default none, so the program's file is the only place.
  std::string user_file;
  // The program's file belongs to a package: the settings go to the user's file only.
  bool packaged = false;
  // Called before each byte is offered; returns true to refuse it (for random refusals).
  std::function<bool(PortKind, int, std::uint8_t)> refuse_hook;
  // Called whenever the program looks at the keyboard, before the script is consulted, so a
  // test can hand keys over one by one as they are asked for; reading is false for the test
  // for a waiting key.
  std::function<void(bool reading)> keyboard_hook;

 private:
  Port& port_for(PortKind kind, int number);
  // The undecided keys join the keys to read, the escape delay over; the mutex is held.
  void decide_keys();

  bool threaded_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Keystroke> keys_;
  std::deque<Keystroke> undecided_;
  VideoMemory shown_{};
  bool waiting_ = false;
  bool stopping_ = false;
  bool ended_ = false;
  int exit_code_ = -1;
  int tones_ = 0;
  Port ports_[PORT_COUNT];
  Port nowhere_;  // a port number the machine does not have
  SettingsKeeper settings_;
  ReadOnlyFiles files_;
};

}  // namespace platform
