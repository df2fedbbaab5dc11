// The program's entry: the options a Linux user expects, then the typewriter.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/main_loop.h"
#include "instructions/print_file_places.h"
#include "platform/linux/linux_machine.h"
#include "platform/linux/ports/ports_file.h"
#include "platform/linux/ports/ports_report.h"
#include "platform/linux/ports/send_to_port.h"
#include "platform/own_executable.h"
#include "platform/program_name.h"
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
    "  --ports     each port's target, who named it, and whether it is ready\n"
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
    "ipps://...; add ?raw to a queue to send the bytes unchanged.\n"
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
  // A ports file line that cannot be read stops the program before its screen.
  char error[platform::PATH_BYTES + 512];
  if (!platform::load_ports_files(error, sizeof error)) {
    std::fprintf(stderr, "%s: %s\n", name, error);
    return 2;
  }
  if (list_ports) {
    platform::print_ports_report(stdout);
    return 0;
  }
  if (alignment)
    return platform::send_to_port(alignment_slot, ribbonet::alignment_sheet(), ALIGNMENT_WAIT_MS,
                                  stderr);
  tell_where_the_print_file_lies();
  return platform::run_on_linux(ribbonet::main_loop);
}
