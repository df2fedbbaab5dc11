// The program's entry: the options a Linux user expects, then the typewriter.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/main_loop.h"
#include "base/program_state.h"
#include "instructions/print_file_places.h"
#include "platform/linux/linux_machine.h"
#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/ports_file.h"
#include "platform/linux/ports/ports_report.h"
#include "platform/linux/ports/send_to_port.h"
#include "platform/linux/system/own_executable.h"
#include "platform/linux/system/program_name.h"
#include "platform/linux/system/settings_file.h"
#include "platform/linux/system/settings_keeper.h"
#include "platform/linux/system/user_settings_file.h"
#include "settings/save_settings.h"
#include "printer/alignment_sheet.h"

namespace {

// How long --alignment offers a byte the printer refuses before it gives up.
constexpr int ALIGNMENT_WAIT_MS = 10000;

// Printed by --help; %s is the name the program was started by. The manual page says it all.
constexpr const char* usage =
    "Usage: %s [-h | --help | --version | --ports | --alignment [PORT]]\n"
    "\n"
    "Makes this computer and its printer work as an electric typewriter: in Line mode a\n"
    "line is printed at ENTER or at the right margin, in Character mode every key as it\n"
    "is struck. F1 Help, F2 Instructions (F3 there prints them), F3 Change Mode,\n"
    "F4 Set Margins, F5/F6 Set/Clear Tab, F7 Specify Printer, F8 Page Feed, F9 then Y\n"
    "leaves. F10 confirms in the dialogs; Alt-1 ... Alt-0 act as F1 ... F10. The printer\n"
    "kind and port chosen with F7 are kept in this program's own file when it is yours,\n"
    "else in ~/.config/ribbonette/settings.\n"
    "\n"
    "  -h, --help  this summary\n"
    "  --version   the version\n"
    "  --ports     where each port prints, whether it is ready, and F7's choice\n"
    "  --alignment [PORT]  prints one sheet of the typewriter's raster through PORT\n"
    "              (LPT1 by default) to line forms up by: column numbers every ten\n"
    "              columns, line numbers every six lines, '+' at column 1 line 1 and at\n"
    "              column 80 line 66; a queue target's ?offset=X,Y moves it\n"
    "\n"
    "Printer ports LPT1-LPT3, COM1, COM2 (PRN is LPT1), each read once at start from\n"
    "RIBBONET_LPT1, RIBBONET_LPT2, RIBBONET_LPT3, RIBBONET_COM1 or RIBBONET_COM2, else\n"
    "the user's ports file ($XDG_CONFIG_HOME/ribbonette/ports, lines such as\n"
    "\"LPT1 = cups:office\"), else /etc/ribbonette/ports, else /dev/lpN or /dev/usb/lpN\n"
    "and /dev/ttySN; LPT1 with no such device prints to the print server's default\n"
    "queue (cups:) when it has one. A target is a device, FIFO or file (appended to),\n"
    "socket://HOST[:PORT] (a network printer's raw port, 9100 by default), or a print\n"
    "queue: cups:QUEUE, cups: (the default destination), ipp://HOST[:PORT]/PATH or\n"
    "ipps://...; add ?raw to a queue to send the bytes unchanged, ?offset=X,Y to move\n"
    "its sheets, ?origin=edge to measure from the paper's edge, ?media=NAME to choose\n"
    "its paper (a4, letter, env10 ...), ?pitch=exact to keep a form's pitch rather\n"
    "than fit the sheet to the printable area (settings joined by &).\n"
    "For a printer set to a code page other than 437 (850, 852, 858, 866 ...) add\n"
    "?codepage=N to its target (or codepage=N after it on a ports file line): letters\n"
    "are typed, shown and printed in that page.\n"
    "RIBBONET_LPT1_STATUS=ignore (LPT1_STATUS = ignore in a ports file, where trust\n"
    "undoes the system file's ignore) stops believing a printer's status lines.\n"
    "\n"
    "The manual that F3 prints, RIBBONET.PRN, is looked for in the current folder, beside\n"
    "the program, in " RIBBONET_DATA_FROM_PROGRAM " from its folder, then in " RIBBONET_DATA_DIR
    ".\n"
    "\n"
    "Exit codes: 0 after F9 and Y (and for --help, --version, --ports, a sheet sent by\n"
    "--alignment); 1 the terminal went away, the printer refused the sheet, or a fatal\n"
    "error; 2 a wrong command line, a ports file line that cannot\n"
    "be read, or a set-id start; 3 not started on a terminal; 128+N ended by signal N.\n"
    "See ribbonette(1) for the whole reference.\n";

// The print file lies beside the program in its build folder, and in the data folder of an
// installed tree: found from the program's own place (a moved or unpacked tree) and, last,
// where the build was meant to be installed.
void tell_where_the_print_file_lies() {
  char folder[platform::PATH_BYTES];
  if (platform::program_folder(folder, sizeof folder)) {
    ribbonet::add_print_file_folder(folder);
    std::string installed = std::string(folder) + "/" + RIBBONET_DATA_FROM_PROGRAM;
    ribbonet::add_print_file_folder(installed.c_str());
  }
  ribbonet::add_print_file_folder(RIBBONET_DATA_DIR);
}

// `--ports`: each port's line, F7's port marked, then F7's choice and where it is kept, as the
// next start would take it: the user's settings file when it holds a sound one stands over the
// program's own file.
void report_ports() {
  char user_file[platform::PATH_BYTES];
  const bool user_place = platform::user_settings_path(user_file, sizeof user_file);
  platform::SettingsKeeper keeper;
  platform::KeptSettings kept{ribbonet::settings_block.port_code,
                              ribbonet::settings_block.stored_printer_type};
  const bool from_user_file = user_place && keeper.load(user_file, kept, ribbonet::sound_settings);
  ribbonet::settings_block.port_code = kept.port_code;
  ribbonet::settings_block.stored_printer_type = kept.printer_type;
  const int code = ribbonet::port_code_or_first(ribbonet::settings_block.port_code - '0');
  platform::print_ports_report(stdout, code);
  const char* port = code == ribbonet::PRN_CODE ? "PRN" : platform::port_name(code);
  char own_file[platform::PATH_BYTES];
  bool own_file_kept = false;
  if (!from_user_file && !platform::packaged_program_file() &&
      platform::own_file_name(own_file, sizeof own_file)) {
    platform::RawFile file = platform::open_settings_file(own_file);
    own_file_kept = file.access != platform::FileAccess::None;
    platform::close_file(file);
  }
  if (from_user_file)
    std::printf("F7's choice: %s, kept in %s\n", port, user_file);
  else if (own_file_kept)
    std::printf("F7's choice: %s, kept in this program's file, %s\n", port, own_file);
  else if (user_place)
    std::printf("F7's choice: %s, this program's own; a new one is kept in %s\n", port, user_file);
  else
    std::printf("F7's choice: %s, this program's own; a new one cannot be kept (no home folder)\n",
                port);
  keeper.tell_damaged();
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = platform::program_name();
  // Borrowed rights would reach files the caller names (ports, settings): refused outright,
  // and no exit handler runs with them either.
  if (platform::started_set_id()) {
    std::fprintf(stderr,
                 "%s: refusing to run set-user-ID or set-group-ID (or with file capabilities): "
                 "it must not be installed so. A printer device is reached by membership of its "
                 "group instead: lp for parallel and USB printers, dialout for serial lines.\n",
                 name);
    std::_Exit(2);
  }
  platform::remember_program_file();
  const bool alignment = argc >= 2 && std::strcmp(argv[1], "--alignment") == 0;
  int alignment_slot = 0;
  if (alignment && argc == 3) {
    alignment_slot = platform::port_slot_named(argv[2]);
    if (alignment_slot < 0) {
      std::fprintf(stderr, "%s: --alignment: no port '%s' (LPT1, LPT2, LPT3, COM1 or COM2)\n", name,
                   argv[2]);
      return 2;
    }
  }
  if (argc > (alignment ? 3 : 2)) {
    std::fprintf(stderr, "%s: one option at a time, please; %d were given (try --help)\n", name,
                 argc - 1);
    return 2;
  }
  const bool list_ports = argc == 2 && std::strcmp(argv[1], "--ports") == 0;
  if (argc == 2 && !list_ports && !alignment) {
    if (std::strcmp(argv[1], "--version") == 0) {
      std::printf("%s %s\n", name, RIBBONET_VERSION);
      return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::printf(usage, name);
      return 0;
    }
    std::fprintf(stderr, "%s: unknown %s '%s' (try --help)\n", name,
                 argv[1][0] == '-' ? "option" : "argument", argv[1]);
    return 2;
  }
  // A ports file line that cannot be read, or a code page that cannot be built, stops the
  // program before its screen.
  char error[platform::PATH_BYTES + 512];
  if (!platform::load_ports_files(error, sizeof error) ||
      !platform::check_port_code_pages(error, sizeof error)) {
    std::fprintf(stderr, "%s: %s\n", name, error);
    return 2;
  }
  if (list_ports) {
    report_ports();
    return 0;
  }
  if (alignment)
    return platform::send_to_port(alignment_slot, ribbonet::alignment_sheet(), ALIGNMENT_WAIT_MS,
                                  stderr);
  tell_where_the_print_file_lies();
  return platform::run_on_linux(ribbonet::main_loop);
}
