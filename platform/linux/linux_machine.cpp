// The machine for real use: video memory shown in the terminal, keys from it, the tone, the
// printer ports, and the way out that always gives the terminal back.
#include "platform/linux/linux_machine.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/end_request.h"
#include "platform/linux/ports/printer_ports.h"
#include "platform/linux/system/files.h"
#include "platform/linux/system/own_executable.h"
#include "platform/linux/system/program_name.h"
#include "platform/linux/system/settings_keeper.h"
#include "platform/linux/system/user_settings_file.h"
#include "platform/linux/terminal/key_reader.h"
#include "platform/linux/terminal/screen_output.h"
#include "platform/linux/terminal/terminal_keys.h"
#include "platform/linux/terminal/terminal_setup.h"
#include "platform/linux/terminal/terminal_signals.h"
#include "platform/scan_codes.h"

namespace platform {

namespace {

class LinuxMachine final : public Machine {
 public:
  // The ports wait beside the terminal: the keys typed while a printer holds the program are
  // read as they come, and wait in the reader, in their order, for whatever screen is up next.
  LinuxMachine(KeyText text, bool unicode)
      : reader_(keys_, text),
        screen_(terminal_, unicode),
        ports_(DEFAULT_BUSY_WAIT_MS, PortWaiter{wait_beside_port, this}) {
    // Mode 3: 80x25 colour text, with the underline cursor of a colour adapter.
    video.mode = 3;
    video.cursor_start = 6;
    video.cursor_end = 7;
  }

  bool start() {
    if (!terminal_.start()) return false;
    load_key_table(keys_);
    screen_.start();
    terminal_.ask_for_screen_size(reader_);
    return true;
  }

  // Gives the terminal back; for a way out that ends the process itself.
  void restore() { terminal_.restore(); }

  Keystroke read_keystroke() override {
    for (;;) {
      decode_waiting_bytes();
      if (leave_asked_) take_way_out();
      Keystroke key;
      if (reader_.take(key)) return key;
      screen_.present(video);
      wait(reader_.ms_until_timeout(monotonic_ms()));
    }
  }

  // Asked after every byte the manual prints: the terminal is looked at a few hundred times
  // a second at most, which answers ESC at once to a person and keeps printing at the
  // printer's pace.
  bool keystroke_waiting() override {
    long long now = monotonic_ms();
    if (now - last_look_ms_ < LOOK_INTERVAL_MS && now >= last_look_ms_) return reader_.has_key();
    last_look_ms_ = now;
    screen_.present(video);
    wait(0);
    decode_waiting_bytes();
    return reader_.has_key();
  }

  // The screen as it stands is shown before the tone sounds, in the same write.
  void show_screen() override { screen_.present(video); }

  // The terminal is looked at now, and a sequence it has begun is given the rest of the escape
  // delay (a few rounds at most, should more bytes keep coming) to be decided.
  void settle_keys() override {
    last_look_ms_ = monotonic_ms();
    wait(0);
    decode_waiting_bytes();
    for (int round = 0; round < SETTLE_ROUNDS; ++round) {
      int left = reader_.ms_until_timeout(monotonic_ms());
      if (left < 0) return;
      wait(left);
      decode_waiting_bytes();
    }
  }

  void tone() override {
    screen_.update(video);
    terminal_.beep.sound();
  }

  PortAnswer offer_byte(PortKind kind, int number, std::uint8_t byte) override {
    return ports_.offer(kind, number, byte);
  }

  bool choose_typing_port(PortKind kind, int number, std::uint8_t (&recode)[256]) override {
    const CodePage& page = ports_.code_page(kind, number);
    const CodePage& before = *keys_.typing_page;
    if (page.number == before.number) return false;
    recode_table(before, page, recode);
    keys_.typing_page = &page;
    screen_.typing_page(page);
    return true;
  }

  bool refusal_reason(PortKind kind, int number, char* text, int size) override {
    return ports_.refusal_reason(kind, number, text, size);
  }

  void load_settings(KeptSettings& settings, bool (*sound)(const KeptSettings&)) override {
    settings_.load(user_file(), settings, sound);
  }
  SettingsSaved save_settings(const char* marker, int marker_bytes,
                              KeptSettings settings) override {
    char program_file[FILE_NAME_BYTES];
    const bool found = own_file_name(program_file, sizeof program_file);
    return settings_.save(
        {found ? program_file : nullptr, user_file(), packaged_program_file()}, marker,
        marker_bytes, settings);
  }

  int open_file(const char* path) override { return files_.open(path); }
  int read_file(int file, std::uint8_t* bytes, int count) override {
    return files_.read(file, bytes, count);
  }
  void close_file(int file) override { files_.close(file); }

  [[noreturn]] void end_process(int exit_code) override {
    if (terminal_.is_up() && screen_.fits()) screen_.present(video);
    leave(exit_code);
  }

 private:
  // The ports go first: a port on a terminal gives its modes back before the user's
  // terminal gets its own.
  [[noreturn]] void leave(int exit_code) {
    ports_.close_all();
    terminal_.restore();
    settings_.tell_damaged();
    ports_.finish_queue_sheets();
    std::exit(exit_code);
  }

  // Ended from outside or by a terminal that is gone: nothing is left to tidy but the ports
  // and the terminal, neither is waited for, and the exit handlers are skipped, so a process
  // whose terminal has hung up or stopped reading is gone at once.
  [[noreturn]] void abandon(int exit_code, const char* message) {
    ports_.close_all_now();
    terminal_.restore();
    if (message) std::fprintf(stderr, "%s: %s\n", program_name(), message);
    settings_.tell_damaged();
    // A sheet a print queue holds is never lost: sent, or kept as a file.
    ports_.finish_queue_sheets();
    std::fflush(nullptr);
    _exit(exit_code);
  }

  // The user's settings file, found once, at the start, when the settings are read; a save uses
  // the same file. Empty when there is none.
  const char* user_file() {
    if (!user_file_looked_up_) {
      user_file_looked_up_ = true;
      user_settings_path(user_file_, sizeof user_file_);
    }
    return user_file_;
  }

  // While a port waits the terminal is read on, so that each key has the time it came at: an
  // ESC typed alone is an ESC however long the printer holds the program.
  static void wait_beside_port(void* owner, int fd, int ms) {
    auto& self = *static_cast<LinuxMachine*>(owner);
    const long long until = monotonic_ms() + ms;
    bool terminal = true;
    for (;;) {
      self.decode_waiting_bytes();
      long long now = monotonic_ms();
      long long left = until - now;
      if (left <= 0) return;
      // Woken when a lone ESC's delay is over, so it is decided at its time.
      int decided = self.reader_.ms_until_timeout(now);
      if (decided > 0 && decided < left) left = decided;
      switch (wait_beside_line(self.reader_, fd, terminal, static_cast<int>(left))) {
        case LineWait::Over:
          return;
        case LineWait::Gone:
          terminal = false;  // the key wait finds it gone and ends the program
          break;
        case LineWait::TimeUp:
        case LineWait::Bytes:
          break;
      }
    }
  }

  // Keys typed while the screen cannot be seen are not acted on, but for the way out: F9 has
  // the size message ask whether to leave, and Y then leaves (at the next wait for a key, where
  // the program stands between two operations); any other key after F9 takes the question
  // back, as it does on the screen. The other keys are answered by a beep.
  void decode_waiting_bytes() {
    for (int refused = reader_.decode(monotonic_ms()); refused > 0; --refused)
      terminal_.beep.sound();
    if (screen_.fits()) {
      exit_asked_ = false;
      screen_.ask_exit(false);
      return;
    }
    bool beep = false;
    Keystroke key;
    while (!leave_asked_ && reader_.take(key)) {
      if (key.ascii == 0 && key.scan == scan::F9)
        exit_asked_ = true;
      else if (exit_asked_ && key.scan == 0 && (key.ascii == 'y' || key.ascii == 'Y'))
        leave_asked_ = true;
      else if (exit_asked_)
        exit_asked_ = false;
      else
        beep = true;
    }
    reader_.drop_keys();  // typed after Y: the program is on its way out
    screen_.ask_exit(exit_asked_);
    if (beep) terminal_.beep.sound();
  }

  // Y to the question in the size message: the program leaves as Y to its exit question has it
  // leave, the typed line printed first. Asked again while that goes on (a printer holds the
  // line, and its screen cannot be seen either), the program ends at once.
  void take_way_out() {
    leave_asked_ = false;
    if (way_out_ && !leaving_) {
      leaving_ = true;
      way_out_();
    }
    end_process(0);
  }

  void wait(int timeout_ms) {
    switch (wait_for_input(reader_, timeout_ms)) {
      case InputEvent::Bytes:
        return;
      case InputEvent::Signal:
        if (int number = end_requested()) abandon(128 + number, nullptr);
        if (take_continue() && terminal_.resume()) screen_.resized();
        if (take_resize()) screen_.resized();
        return;
      case InputEvent::Gone:
        abandon(EXIT_FATAL, "the terminal went away");
    }
  }

  static constexpr long long LOOK_INTERVAL_MS = 4;
  static constexpr int SETTLE_ROUNDS = 4;

  Terminal terminal_;  // first made, last gone: the screen output draws through it
  KeyTable keys_;
  long long last_look_ms_ = 0;  // when keystroke_waiting last looked at the terminal
  bool exit_asked_ = false;     // F9 pressed while the screen cannot be seen: Y leaves
  bool leave_asked_ = false;    // and Y was pressed
  bool leaving_ = false;        // the program's way out is under way
  KeyReader reader_;
  ScreenOutput screen_;
  PrinterPorts ports_;
  SettingsKeeper settings_;
  ReadOnlyFiles files_;  // the print file while F3 prints it
  bool user_file_looked_up_ = false;
  char user_file_[PATH_BYTES] = {};  // the user's settings file; empty when there is none
};

// The machine that runs, for the one way out that no object is handed to.
LinuxMachine* running = nullptr;

void on_terminate() {
  if (running) running->restore();
  std::fprintf(stderr, "%s: fatal error: the program stopped unexpectedly\n", program_name());
  std::abort();
}

}  // namespace

bool packaged_program_file() {
  return RIBBONET_PACKAGED_FILE != 0;
}

int run_on_linux(void (*program)()) {
  std::setlocale(LC_ALL, "");
  if (!check_terminal()) return EXIT_NO_TERMINAL;
  if (!install_signal_handlers()) {
    std::fprintf(stderr, "%s: cannot set up the signal pipe\n", program_name());
    return EXIT_FATAL;
  }
  std::set_terminate(on_terminate);
  static LinuxMachine terminal(locale_key_text(), locale_is_utf8());
  if (!terminal.start()) return EXIT_NO_TERMINAL;
  running = &terminal;
  use_machine(terminal);
  program();
  terminal.end_process(0);
}

}  // namespace platform
