// The program's entry: the options a Linux user expects, then the typewriter.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/main_loop.h"
#include "instructions/print_file_places.h"
#include "platform/linux/linux_machine.h"
#include "platform/own_executable.h"

namespace {

// Printed by --help; %s is the name the program was started by.
constexpr const char* usage =
    "Usage: %s [-h | --help | --version]\n"
    "\n"
    "Ribbonette makes this computer and its printer work as an electric typewriter.\n"
    "In Line mode a line is composed on the screen and printed at ENTER or at the right\n"
    "margin, where the last word wraps; in Character mode every key is printed as it is\n"
    "struck. The printer kind and port chosen with F7 are kept in this program's own\n"
    "file when it is yours, else in ~/.config/ribbonette/settings.\n"
    "\n"
    "Keys on the typing screen:\n"
    "  F1 Help            F4 Set Margins      F7 Specify Printer\n"
    "  F2 Instructions    F5 Set Tab          F8 Page Feed\n"
    "  F3 Change Mode     F6 Clear Tab        F9 Exit\n"
    "  Left, Right, Home, End, Tab, Shift-Tab, Backspace, Ins, Del move and edit;\n"
    "  ENTER prints the line. F10 confirms in the dialogs and leaves the full screens.\n"
    "  Alt-1 ... Alt-9 and Alt-0 act as F1 ... F9 and F10, for terminals that keep\n"
    "  function keys for themselves.\n"
    "\n"
    "F3 in the Instructions prints the manual from RIBBONET.PRN, looked for in the\n"
    "current folder, then beside the program file, then in " RIBBONET_DATA_FROM_PROGRAM
    "\n"
    "from the program's folder, then in " RIBBONET_DATA_DIR
    ".\n"
    "\n"
    "Terminal: at least 80 columns and 25 rows, with TERM set to its type; a UTF-8\n"
    "locale shows the line-drawing and accented characters.\n"
    "\n"
    "Printer ports (each read once at start):\n"
    "  LPT1  $RIBBONET_LPT1, else /dev/lp0 or /dev/usb/lp0\n"
    "  LPT2  $RIBBONET_LPT2, else /dev/lp1 or /dev/usb/lp1\n"
    "  LPT3  $RIBBONET_LPT3, else /dev/lp2 or /dev/usb/lp2\n"
    "  COM1  $RIBBONET_COM1, else /dev/ttyS0\n"
    "  COM2  $RIBBONET_COM2, else /dev/ttyS1\n"
    "A port may name any device, FIFO or file (files are appended to), or a print\n"
    "queue: cups:QUEUE (cups: is the default destination), ipp://HOST[:PORT]/PATH or\n"
    "ipps://..., which print each finished sheet as a PDF page; add ?raw to send the\n"
    "bytes unchanged as raw jobs.\n"
    "\n"
    "Exit codes: 0 after F9 and Y; 1 the terminal went away or a fatal error; 2 a wrong\n"
    "command line or a set-id start; 3 not started on a terminal (not a tty, TERM unset\n"
    "or unknown); 128+N ended by signal N (129 SIGHUP, 130 SIGINT, 143 SIGTERM).\n";

// The name the program was started by, without its folder, for its messages.
const char* started_as(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return "RIBBONET.EXE";
  const char* slash = std::strrchr(argv[0], '/');
  return slash != nullptr && slash[1] != '\0' ? slash + 1 : argv[0];
}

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
  const char* name = started_as(argc, argv);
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
  if (argc > 2) {
    std::fprintf(stderr, "%s: one option at a time, please; %d were given (try --help)\n", name,
                 argc - 1);
    return 2;
  }
  if (argc == 2) {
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
  tell_where_the_print_file_lies();
  return platform::run_on_linux(ribbonet::main_loop);
}
