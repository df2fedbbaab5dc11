// The command line of the paper preview, and the help that explains it.
#pragma once

#include <string>

#include "paper/page_layout.h"
#include "platform/code_page.h"

namespace paper {

enum class Action { ShowText, WriteSvg, WritePdf, Follow, ShowHelp, ShowVersion };

struct Options {
  Action action = Action::ShowText;
  std::string svg_directory;  // where --svg writes its sheets
  std::string pdf_file;       // where --pdf writes all sheets
  PaperSize paper;            // --pdf's paper: --paper, else the locale's, else Letter
  std::string file;           // the printer stream; "-" is standard input
  bool verbose = false;       // list the control bytes left out of the sheets
  platform::CodePage code_page = platform::code_page_437();  // --codepage: what the bytes are
};

// False with `error` set when the command line makes no sense.
bool parse_options(int argc, char** argv, Options& options, std::string& error);
const char* help_text();

}  // namespace paper
