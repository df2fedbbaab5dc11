// F2: the instructions, page by page, with their own help screen and printing.
#pragma once

namespace ribbonet {

// Opens the manual on its contents; the viewer ends on the typing screen.
void open_instructions();

}  // namespace ribbonet
