// The fixed screens of the manual as tables of text items.
#include "instructions/instruction_pages.h"

namespace {

// Holds the manual's fixed screens as data: the contents page, the key bars of the text pages, the
// start of their header and the viewer's help. Items are drawn in table order and a later one
// replaces the cells of an earlier one, which the contents page needs for its key names.
// make_table wraps each array as a pointer and a count for drawing. The page numbers in the
// contents are plain text, so moving a section means changing them by hand, along with the
// viewer's chapter letters.
constexpr std::uint16_t NORMAL_VIDEO = 7;
// 112 is 7 times 16: a PC text attribute keeps the foreground in its low four bits and the
// background above them, so the 7 moves from the character to its background.
constexpr std::uint16_t REVERSE_VIDEO = 112;

// Every line but the key names is drawn from column 1; its leading blanks place the text.
const ScreenItem contents_table[] = {
    {0, 1, NORMAL_VIDEO, "                         THE RIBBONETTE INSTRUCTIONS"},
    {1, 1, NORMAL_VIDEO, "                         --------------------------"},
    {3, 1, NORMAL_VIDEO, "                              Table Of Contents"},
    {5, 1, NORMAL_VIDEO, "                   Chapter                             Page"},
    {6, 1, NORMAL_VIDEO, "                   -------                             ----"},
    {7, 1, NORMAL_VIDEO, "                   A.  INTRODUCTION ..................... 1"},
    {8, 1, NORMAL_VIDEO, "                   B.  USING THE RIBBONETTE ............. 1"},
    {9, 1, NORMAL_VIDEO, "                         General Features ............... 1"},
    {10, 1, NORMAL_VIDEO, "                         Printing the Instructions ...... 3"},
    {11, 1, NORMAL_VIDEO, "                   C.  GETTING AROUND ................... 3"},
    {12, 1, NORMAL_VIDEO, "                   D.  THE TYPING SCREEN ................ 4"},
    {13, 1, NORMAL_VIDEO, "                         Changing Typing Modes .......... 5"},
    {14, 1, NORMAL_VIDEO, "                         Setting and Changing Margins ... 8"},
    {15, 1, NORMAL_VIDEO, "                         Setting and Clearing Tabs ...... 9"},
    {16, 1, NORMAL_VIDEO, "                         Page Feed ...................... 9"},
    {17, 1, NORMAL_VIDEO, "                         Specify Printer and Port ...... 10"},
    {18, 1, NORMAL_VIDEO, "                   E.  EXITING TO DOS .................. 11"},
    {19, 1, NORMAL_VIDEO, "                   F.  PRINTING PROBLEMS ............... 11"},
    {21, 1, NORMAL_VIDEO,
     "At any point in the Instructions, you can go directly to a specific Chapter or"},
    {22, 1, NORMAL_VIDEO,
     "page by typing the Chapter letter or page number, and then pressing ENTER."},
    // The key names go into the gaps of the label row, so they come after it.
    {24, 1, NORMAL_VIDEO,
     "   Help             Next Page           Print Instr           Typing Screen"},
    {24, 1, REVERSE_VIDEO, "F1"},
    {24, 16, REVERSE_VIDEO, "PgDn"},
    {24, 38, REVERSE_VIDEO, "F3"},
    {24, 59, REVERSE_VIDEO, "F10"},
};

// Each label starts one blank after its key name: PgDn fills columns 10 to 13, so its label starts
// at 15. The last label ends on column 77, which leaves little room for a longer one.
const ScreenItem page_key_bar_table[] = {
    {24, 1, REVERSE_VIDEO, "F1"},    {24, 4, NORMAL_VIDEO, "Help"},
    {24, 10, REVERSE_VIDEO, "PgDn"}, {24, 15, NORMAL_VIDEO, "Next Page"},
    {24, 27, REVERSE_VIDEO, "PgUp"}, {24, 32, NORMAL_VIDEO, "Prev Page"},
    {24, 44, REVERSE_VIDEO, "F3"},   {24, 47, NORMAL_VIDEO, "Print Instr"},
    {24, 61, REVERSE_VIDEO, "F10"},  {24, 65, NORMAL_VIDEO, "Typing Screen"},
};

// The last page has nowhere further to go, so its bar has no PgDn.
const ScreenItem last_page_key_bar_table[] = {
    {24, 1, REVERSE_VIDEO, "F1"},    {24, 4, NORMAL_VIDEO, "Help"},
    {24, 15, REVERSE_VIDEO, "PgUp"}, {24, 20, NORMAL_VIDEO, "Prev Page"},
    {24, 37, REVERSE_VIDEO, "F3"},   {24, 40, NORMAL_VIDEO, "Print Instr"},
    {24, 60, REVERSE_VIDEO, "F10"},  {24, 64, NORMAL_VIDEO, "Typing Screen"},
};

// The descriptions line up at column 24. Where a label stands before one, both are a single text
// from column 8, and blanks pad the label to 16 characters: 8 + 16 = 24. A changed label needs its
// padding changed too.
const ScreenItem instructions_help_table[] = {
    {1, 27, NORMAL_VIDEO, "Instructions Help Screen"},
    {4, 1, NORMAL_VIDEO,
     "At any point in the Instructions, you can go directly to a specific Chapter or"},
    {5, 1, NORMAL_VIDEO,
     "page by typing the Chapter letter or page number, and then pressing ENTER."},
    {8, 24, NORMAL_VIDEO, "Displays the Table of Contents."},
    {8, 1, REVERSE_VIDEO, "Home"},
    {10, 24, NORMAL_VIDEO, "Displays the last page of the Instructions."},
    {10, 1, REVERSE_VIDEO, "End"},
    {12, 8, NORMAL_VIDEO, "Next Page       Displays the next page of the Instructions."},
    {12, 1, REVERSE_VIDEO, "PgDn"},
    {14, 8, NORMAL_VIDEO, "Prev Page       Displays the previous page of the Instructions."},
    {14, 1, REVERSE_VIDEO, "PgUp"},
    {16, 8, NORMAL_VIDEO, "Print Instr     Prints a copy of the entire Instructions."},
    {16, 1, REVERSE_VIDEO, "F3"},
    {18, 8, NORMAL_VIDEO, "Typing Screen   Leaves the Instructions and returns you to the"},
    {18, 1, REVERSE_VIDEO, "F10"},
    {19, 24, NORMAL_VIDEO, "Typing Screen."},
    {24, 29, NORMAL_VIDEO, "Return to Instructions"},
    {24, 25, REVERSE_VIDEO, "F10"},
};

}  // namespace

// Kept apart from the tables because the page number follows it: 19 characters from column 29 end
// on 47, put_text returns 48, and the number goes one further, to 49.
const ScreenItem page_header_item = {0, 29, NORMAL_VIDEO, "Instructions - Page"};
// make_table takes the count from the array's size, so a row added above is drawn without a change
// here.
const ScreenItemTable contents_items = make_table(contents_table);
const ScreenItemTable page_key_bar = make_table(page_key_bar_table);
// Used only when the current page is LAST_PAGE, where PgDn just beeps.
const ScreenItemTable last_page_key_bar = make_table(last_page_key_bar_table);
// The keys listed on this screen work in the viewer, not here: while it is shown, F10 redraws the
// current page, ESC leaves the viewer, and the others beep.
const ScreenItemTable instructions_help_items = make_table(instructions_help_table);
