// The program's entry: the options a Linux user expects, then the typewriter.
#include <cstdio>
#include <cstring>

#include "app/main_loop.h"
#include "platform/terminal/terminal_machine.h"

namespace {

// Printed by --help.
constexpr const char* usage =
    "Usage: RIBBONET.EXE [--help | --version]\n"
    "\n"
    "Ribbonette makes this computer and its printer work as an electric typewriter.\n"
    "In Line mode a line is composed on the screen and printed at ENTER or at the right\n"
    "margin, where the last word wraps; in Character mode every key is printed as it is\n"
    "struck. The printer kind and port chosen with F7 are kept in RIBBONET.EXE itself.\n"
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
    "Exit codes: 0 after F9 and Y; 1 the terminal went away or a fatal error; 2 an\n"
    "unknown argument; 3 not started on a terminal (not a tty, TERM unset or unknown);\n"
    "128+N ended by signal N (129 SIGHUP, 130 SIGINT, 143 SIGTERM).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("RIBBONET.EXE %s\n", RIBBONET_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "RIBBONET.EXE: unknown argument '%s' (try --help)\n", argv[1]);
    return 2;
  }
  return platform::run_on_terminal(main_loop);
}
