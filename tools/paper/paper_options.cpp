// Reading the paper preview's command line.
#include "tools/paper/paper_options.h"

#include <string_view>

#include "platform/linux/system/locale_paper.h"

namespace paper {

namespace {
// Turns the command line into one Options value, or into an error text for the caller to print. A
// single pass over the arguments fills in the action and its values as they come; rules that
// depend on several arguments are checked after the pass, so options and FILE can stand in any
// order. The code page is loaded during the pass, so a bad number is refused before the stream is
// read. The help text describes the same options and has to be kept in step with the parser by
// hand.
constexpr const char* HELP = R"(Usage: ribbonet-paper [--verbose] [--codepage N] FILE
       ribbonet-paper [--verbose] [--codepage N] --svg DIR FILE
       ribbonet-paper [--verbose] [--codepage N] --pdf OUT.pdf [--paper SIZE] FILE
       ribbonet-paper [--verbose] [--codepage N] --follow FILE
       ribbonet-paper -h | --help | --version

Plays an impact printer fed by the byte stream the typewriter sends (for instance the paper
file that run.sh points LPT1 at) and shows the sheets it makes.

  FILE              print the sheets as text in the terminal's character set, each under a
                    header line "sheet N", 66 lines to a sheet
  --svg DIR FILE    write each sheet as DIR/sheet-N.svg (DIR is created when missing): a page
                    of 66 lines by 80 columns, widened for a longer line, every strike at its
                    line and column and characters struck over each other drawn on top of
                    each other; it needs no fonts or other files and opens in any browser
  --pdf OUT FILE    write all sheets as one PDF document, a page for each sheet at actual
                    size: ten characters and six lines to the inch from the top left corner
                    of the page, every strike inked in DejaVu Sans Mono; the pages a page
                    printer gets from a queue port, there placed inside its printable area.
                    A sheet whose 66 lines do not fit on the paper goes on with the lines
                    left over on a page of their own
  --paper SIZE      the paper of --pdf: a4, letter, or WIDTHxHEIGHT with a unit (in, mm or
                    pt) after both, as 210x297mm or 8.5x14in; without it the paper the
                    locale names (LC_PAPER), else Letter
  --follow FILE     keep reading as the stream grows and redraw the sheet being printed, the
                    head's position shown in reverse video.  A regular file is watched until
                    Ctrl-C.  When FILE does not exist a FIFO is made there (and removed at the
                    end) for the typewriter to print into; an existing FIFO is used as it is.
                    Following a FIFO ends on Ctrl-C, or when its writer closes it and no new
                    writer opens it within a second.
  --codepage N      read the bytes as code page N, the printer's: 437 (without it), 737,
                    775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 865, 866 or 869
  --verbose         list the control bytes left out of the sheets, with their offsets
  -h, --help        show this help
  --version         show the version

FILE "-" is standard input (not with --follow).

The paper: carriage return takes the head to column 0; line feed moves the paper up one line
and keeps the head's column; backspace moves the head one column left, never past column 0;
form feed goes to the top of the next sheet, column 0. Every other byte from 32 up is struck
at the head's column, bytes 128-255 as the code page, and moves the head one column right; a
blank strikes nothing. A character struck over another keeps both: the text shows the last
one, the SVG and the PDF draw both. Line 67 is the first line of the next sheet, as on continuous form.
Other control bytes are left out and counted.

A stream that makes no sheet (empty, or nothing struck and no sheet fed out) says so.

Exit status: 0 when the sheets were shown or written, 1 when FILE cannot be read or a sheet
cannot be written, 2 when the command line is wrong.
)";

// "850": the code page, built with the C library's converter.
bool read_code_page(std::string_view digits, platform::CodePage& page, std::string& error) {
  // Both ends are passed because a string_view need not end in a null. A negative result means the
  // text was no number; a number without a usable page is refused by the load below.
  const int number = platform::code_page_number(digits.data(), digits.data() + digits.size());
  if (number < 0) {
    error = "--codepage " + std::string(digits) + ": not a number, such as 850";
    return false;
  }
  // Filled by the loader with why it failed; its size goes along to bound the text.
  char reason[256];
  if (!platform::load_code_page(number, page, reason, sizeof reason)) {
    error = "--codepage: " + std::string(reason);
    return false;
  }
  return true;
}

}  // namespace

// The text has static storage, so the caller may keep the pointer and must not free it.
const char* help_text() {
  return HELP;
}

// Starts from fresh Options, so nothing the caller had set survives. On false, error holds the
// message and options may be half filled, so they should not be used.
bool parse_options(int argc, char** argv, Options& options, std::string& error) {
  options = Options{};
  double width_mm = 0, height_mm = 0;
  // The locale's paper is the default and is set before the loop, so that --paper can overwrite
  // it.
  platform::locale_paper_mm(width_mm, height_mm);
  options.paper = locale_paper(width_mm, height_mm);
  bool have_file = false, paper_given = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Returns at once, so later arguments go unread and the checks after the loop are skipped:
    // --help needs no FILE. A mistake standing before it is still reported first.
    if (arg == "--help" || arg == "-h") {
      options.action = Action::ShowHelp;
      return true;
    }
    if (arg == "--version") {
      options.action = Action::ShowVersion;
      return true;
    }
    if (arg == "--verbose" || arg == "-v") {
      options.verbose = true;
    } else if (arg == "--codepage") {
      // Only the presence of a next argument is checked, not its look: in "--codepage --verbose"
      // the second word is taken as the number and refused.
      if (i + 1 >= argc) {
        error = "--codepage needs a number, such as 850";
        return false;
      }
      // The increment consumes the value, or the next round would take it for FILE. The message is
      // already set when this fails.
      if (!read_code_page(argv[++i], options.code_page, error)) return false;
    } else if (arg == "--paper") {
      if (i + 1 >= argc) {
        error = "--paper needs a size (a4, letter or WIDTHxHEIGHT as 210x297mm)";
        return false;
      }
      // Writes straight into options.paper, so with two --paper options the last one holds.
      if (!parse_paper(argv[++i], options.paper)) {
        error = "--paper " + std::string(argv[i]) +
                ": not a4, letter or WIDTHxHEIGHT with a unit (in, mm, pt), as 210x297mm";
        return false;
      }
      // Remembered until the loop is over, because --pdf may still follow, as in "--paper a4 --pdf
      // out.pdf FILE".
      paper_given = true;
    } else if (arg == "--svg" || arg == "--pdf" || arg == "--follow") {
      // ShowText is the starting action, so another value means one of the three was already
      // given. Repeating the same one is refused too.
      if (options.action != Action::ShowText) {
        error = "one of --svg, --pdf and --follow at a time, please";
        return false;
      }
      // Takes no value of its own: the name after it is read as FILE in a later round, so the
      // value handling below is skipped.
      if (arg == "--follow") {
        options.action = Action::Follow;
        continue;
      }
      // Both write files: --svg a folder of sheets, --pdf one document.
      const bool svg = arg == "--svg";
      if (i + 1 >= argc) {
        error = svg ? "--svg needs a directory" : "--pdf needs a file to write";
        return false;
      }
      // The action picks which member the next argument is stored in; the other stays empty.
      options.action = svg ? Action::WriteSvg : Action::WritePdf;
      (svg ? options.svg_directory : options.pdf_file) = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      // Worded as the typewriter words it.
      error = "unknown option '" + std::string(arg) + "'";
      return false;
    } else if (have_file) {
      error = "only one FILE, please";
      return false;
    } else {
      // After "--" the next argument is FILE even when it starts with a dash: "-- -odd" gives the
      // file "-odd". A lone "-" also arrives here, since the option test above wants more than one
      // character.
      if (arg == "--" && i + 1 < argc) arg = argv[++i];
      options.file = arg;
      have_file = true;
    }
  }
  // Tested by the flag and not by the name, so an empty argument still counts as a FILE.
  if (!have_file) {
    error = "no FILE given";
    return false;
  }
  // Only --paper itself sets the flag, so the locale's default never triggers this with other
  // actions.
  if (paper_given && options.action != Action::WritePdf) {
    error = "--paper is for --pdf";
    return false;
  }
  // Checked last because "-" may come before or after --follow. Following opens its stream by
  // path, where "-" has no special meaning.
  if (options.action == Action::Follow && options.file == "-") {
    error = "--follow needs a file or FIFO by its name, not standard input";
    return false;
  }
  return true;
}

}  // namespace paper
