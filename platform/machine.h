// The small PC the program runs on: video memory, keyboard, speaker, printer ports, the files
// it reads and the process end. The Linux machine plays it for real use, the scripted machine for
// tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::size_t PATH_BYTES = 4096;  // room for any path the system gives

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;

// One character cell: a code page 437 byte and its attribute (7 normal, 112 reverse video); on
// the rows of typed text, a byte of the typing port's code page.
struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// The text screen as the video adapter holds it.
struct VideoMemory {
  Cell cells[SCREEN_ROWS][SCREEN_COLUMNS];  // row by row, column 0 at the left
  std::uint8_t cursor_row;                  // 0..24
  std::uint8_t cursor_column;               // 0..79
  std::uint8_t cursor_start;                // first scan line of the cursor within a cell
  std::uint8_t cursor_end;                  // last scan line; start > end hides the cursor
  std::uint8_t mode;                        // video mode: 2 or 3 (colour text), 7 (monochrome)
  bool typed_rows[SCREEN_ROWS];  // rows of typed text, shown through the typing port's code page
};

// One key as the PC keyboard gives it: an ASCII code, and for extended keys 0 with a scan code.
struct Keystroke {
  std::uint8_t ascii;
  std::uint8_t scan;
};
// A key that gives a character (its scan code 0 here), and one known by its scan code alone.
constexpr Keystroke plain_key(std::uint8_t character) {
  return {character, 0};
}
constexpr Keystroke extended_key(std::uint8_t scan_code) {
  return {0, scan_code};
}

enum class PortKind : std::uint8_t { Parallel, Serial };

// The PC's printer ports: LPT1..LPT3 take slots 0..2, COM1 and COM2 slots 3 and 4.
inline constexpr int PARALLEL_PORTS = 3;
inline constexpr int SERIAL_PORTS = 2;
inline constexpr int PORT_COUNT = PARALLEL_PORTS + SERIAL_PORTS;
// The slot of a port (`number` counts from 0: LPT1 is Parallel 0), or -1 for none the PC has.
int port_slot(PortKind kind, int number);

enum class PortAnswer : std::uint8_t { Accepted, Refused };

// The printer settings kept from one run to the next: the port code digit and the printer
// letter.
struct KeptSettings {
  char port_code;
  char printer_type;
};
enum class SettingsSaved : std::uint8_t { Saved, NotSaved };

// A file the machine has opened for reading, as the PC's file services number them; NO_FILE
// for none.
inline constexpr int NO_FILE = -1;

class Machine {
 public:
  virtual ~Machine() = default;

  // Waits for the next key. The screen is brought up to date before the wait.
  virtual Keystroke read_keystroke() = 0;
  // True when a key is waiting; never waits.
  virtual bool keystroke_waiting() = 0;
  // Brings the screen up to date now, without waiting for a key.
  virtual void show_screen() {}
  // Looks at the keyboard now and lets a key that has only begun (a lone ESC that may still
  // turn out to start a sequence) be decided, so every key typed so far is waiting.
  virtual void settle_keys() {}
  // The short tone of the speaker (about 434 Hz, about a tenth of a second).
  virtual void tone() = 0;
  // Offers one byte to a port: parallel 0..2 (LPT1..LPT3) or serial 0..1 (COM1, COM2).
  virtual PortAnswer offer_byte(PortKind kind, int number, std::uint8_t byte) = 0;
  // The port typing goes to from now on: a letter typed becomes a byte of its code page, and
  // the rows of typed text show their bytes through that page. True when the page differs from
  // the one before, with what each byte of the old page becomes in the new one in `recode`.
  virtual bool choose_typing_port(PortKind /*kind*/, int /*number*/,
                                  std::uint8_t (&/*recode*/)[256]) {
    return false;
  }
  // At the start: the settings kept in the user's own settings file, when there is one and
  // `sound` takes them, stand in `settings`; a file that is damaged is passed over, and said
  // when the program ends.
  virtual void load_settings(KeptSettings& /*settings*/, bool (* /*sound*/)(const KeptSettings&)) {}
  // Keeps the settings for the next start: behind the marker of the block in the program's own
  // file (`marker` is the block's marker in memory, `marker_bytes` long, and the settings follow
  // it) when that file is this build and the user's to change, or in the user's own settings
  // file; a package's file is never written.
  virtual SettingsSaved save_settings(const char* marker, int marker_bytes,
                                      KeptSettings settings) = 0;
  // Why the port refused its last byte, in a few words the user can act on ("no printer
  // device at /dev/lp0"), into `text` (room for `size` bytes, cut short to fit). False, with
  // nothing written, when the machine cannot say. Allocates nothing.
  virtual bool refusal_reason(PortKind /*kind*/, int /*number*/, char* /*text*/, int /*size*/) {
    return false;
  }
  // The file services, as the program reads its print file: opens the file at `path` (a bare
  // name is looked for in the current folder) for reading only, without waiting; NO_FILE when
  // it cannot be opened or is no plain file. A machine without files opens none.
  virtual int open_file(const char* /*path*/) { return NO_FILE; }
  // Reads up to `count` bytes of an open file into `bytes`: how many were read, 0 at the end of
  // the file, on a read error, or for a file that is not open.
  virtual int read_file(int /*file*/, std::uint8_t* /*bytes*/, int /*count*/) { return 0; }
  virtual void close_file(int /*file*/) {}
  // Ends the process with the exit code; the screen is given back first.
  [[noreturn]] virtual void end_process(int exit_code) = 0;

  // The program's way out where its exit question cannot be seen (a terminal too small for
  // the screen, where F9 and Y still leave): what Y to that question does. Handed down once at
  // start; a machine that always shows the screen never calls it.
  void set_way_out(void (*leave)()) { way_out_ = leave; }

  VideoMemory video{};  // what the screen shows

 protected:
  void (*way_out_)() = nullptr;
};

// The machine in use; one is installed before the program starts.
Machine& machine();
void use_machine(Machine& m);

}  // namespace platform
