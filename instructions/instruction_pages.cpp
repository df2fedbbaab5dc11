// The fixed screens of the manual as tables of text items, and its text pages in page order.
#include "instructions/instruction_pages.h"

#include "console/console_services.h"

namespace ribbonet {

namespace {

// How to reach a chapter or a page, said on the contents page and on the viewer's help.
constexpr const char* GO_TO_LINE_1 =
    "At any point in the Instructions, you can go directly to a specific Chapter or";
constexpr const char* GO_TO_LINE_2 =
    "page by typing the Chapter letter or page number, and then pressing ENTER.";

// Every line but the key names is drawn from column 1; its leading blanks place the text.
const ScreenItem contents_table[] = {
    {0, 1, NORMAL, "                         THE RIBBONETTE INSTRUCTIONS"},
    {1, 1, NORMAL, "                         --------------------------"},
    {3, 1, NORMAL, "                              Table Of Contents"},
    {5, 1, NORMAL, "                   Chapter                             Page"},
    {6, 1, NORMAL, "                   -------                             ----"},
    {7, 1, NORMAL, "                   A.  INTRODUCTION ..................... 1"},
    {8, 1, NORMAL, "                   B.  USING THE RIBBONETTE ............. 1"},
    {9, 1, NORMAL, "                         General Features ............... 1"},
    {10, 1, NORMAL, "                         Printing the Instructions ...... 3"},
    {11, 1, NORMAL, "                   C.  GETTING AROUND ................... 3"},
    {12, 1, NORMAL, "                   D.  THE TYPING SCREEN ................ 4"},
    {13, 1, NORMAL, "                         Changing Typing Modes .......... 5"},
    {14, 1, NORMAL, "                         Setting and Changing Margins ... 8"},
    {15, 1, NORMAL, "                         Setting and Clearing Tabs ...... 9"},
    {16, 1, NORMAL, "                         Page Feed ...................... 9"},
    {17, 1, NORMAL, "                         Specify Printer and Port ...... 10"},
    {18, 1, NORMAL, "                   E.  EXITING TO DOS .................. 11"},
    {19, 1, NORMAL, "                   F.  PRINTING PROBLEMS ............... 11"},
    {21, 1, NORMAL, GO_TO_LINE_1},
    {22, 1, NORMAL, GO_TO_LINE_2},
    // The key names go into the gaps of the label row, so they come after it.
    {24, 1, NORMAL, "   Help             Next Page           Print Instr           Typing Screen"},
    {24, 1, REVERSE, "F1"},
    {24, 16, REVERSE, "PgDn"},
    {24, 38, REVERSE, "F3"},
    {24, 59, REVERSE, "F10"},
};

const ScreenItem page_key_bar_table[] = {
    {24, 1, REVERSE, "F1"},    {24, 4, NORMAL, "Help"},
    {24, 10, REVERSE, "PgDn"}, {24, 15, NORMAL, "Next Page"},
    {24, 27, REVERSE, "PgUp"}, {24, 32, NORMAL, "Prev Page"},
    {24, 44, REVERSE, "F3"},   {24, 47, NORMAL, "Print Instr"},
    {24, 61, REVERSE, "F10"},  {24, 65, NORMAL, "Typing Screen"},
};

// The last page has nowhere further to go, so its bar has no PgDn.
const ScreenItem last_page_key_bar_table[] = {
    {24, 1, REVERSE, "F1"},    {24, 4, NORMAL, "Help"},
    {24, 15, REVERSE, "PgUp"}, {24, 20, NORMAL, "Prev Page"},
    {24, 37, REVERSE, "F3"},   {24, 40, NORMAL, "Print Instr"},
    {24, 60, REVERSE, "F10"},  {24, 64, NORMAL, "Typing Screen"},
};

const ScreenItem instructions_help_table[] = {
    {1, 27, NORMAL, "Instructions Help Screen"},
    {4, 1, NORMAL, GO_TO_LINE_1},
    {5, 1, NORMAL, GO_TO_LINE_2},
    {8, 24, NORMAL, "Displays the Table of Contents."},
    {8, 1, REVERSE, "Home"},
    {10, 24, NORMAL, "Displays the last page of the Instructions."},
    {10, 1, REVERSE, "End"},
    {12, 8, NORMAL, "Next Page       Displays the next page of the Instructions."},
    {12, 1, REVERSE, "PgDn"},
    {14, 8, NORMAL, "Prev Page       Displays the previous page of the Instructions."},
    {14, 1, REVERSE, "PgUp"},
    {16, 8, NORMAL, "Print Instr     Prints a copy of the entire Instructions."},
    {16, 1, REVERSE, "F3"},
    {18, 8, NORMAL, "Typing Screen   Leaves the Instructions and returns you to the"},
    {18, 1, REVERSE, "F10"},
    {19, 24, NORMAL, "Typing Screen."},
    {24, 29, NORMAL, "Return to Instructions"},
    {24, 25, REVERSE, "F10"},
};

}  // namespace

const ScreenItem page_header_item = {0, 29, NORMAL, "Instructions - Page"};
const ScreenItemTable contents_items = make_table(contents_table);
const ScreenItemTable page_key_bar = make_table(page_key_bar_table);
const ScreenItemTable last_page_key_bar = make_table(last_page_key_bar_table);
const ScreenItemTable instructions_help_items = make_table(instructions_help_table);

const InstructionPage* const instruction_pages[LAST_PAGE] = {
    &page_1, &page_2, &page_3, &page_4,  &page_5,  &page_6,
    &page_7, &page_8, &page_9, &page_10, &page_11, &page_12,
};

}  // namespace ribbonet
