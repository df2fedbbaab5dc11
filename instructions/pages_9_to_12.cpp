// Pages 9 to 12 of the manual: margins continued, tabs, the page feed, the printer and its
// port, leaving the program, and the checks for printing problems.
#include "instructions/page_texts.h"

namespace ribbonet {

// Holds the last four text pages of the manual as constant data, with no logic of its own. Each
// entry pairs the page number, as text, with 21 lines that are shown from the top down. The print
// file builder reaches pages through instruction_pages and copies each line to the row matching
// its place in the list, so a blank line is a string of one space that keeps the lines after it in
// position. Paragraphs and numbered lists run on from one page to the next, so moving a line here
// usually shifts text on the following pages too.
const InstructionPage page_9 = {
    "9",
    {
        "    On the right margin, SHIFT-TAB or TAB takes you back to the left one.",
        "    BACKSPACE and the LEFT arrow step back from the second digit to the",
        "    first without erasing it, and the RIGHT arrow steps forward. ESC at",
        "    any time puts back the margins you had before you pressed F4. Margins",
        "    are not saved: each start of the Ribbonette begins again with 10 and",
        "    70. Text already typed keeps its columns when the margins change, so",
        "    set them before you type the line they are meant for.",
        " ",
        "3.  Setting and Clearing Tabs (F5 and F6)",
        " ",
        "    A tab stop lets the cursor jump to a column with one press of TAB.",
        "    The Ribbonette starts with one tab stop, at column 15. To set another,",
        "    move the cursor to its column and press F5; a T appears on the ruler.",
        "    To clear one, move the cursor onto its T and press F6. A tab cannot",
        "    be set on a margin or twice on one column. TAB with no tab stop ahead",
        "    goes to the right margin, SHIFT-TAB with none behind to the left one.",
        " ",
        "4.  Feed Page (F8)",
        " ",
        "    F8 finishes the line being typed just as ENTER does, clears the",
        "    printed lines from the screen and sends a form feed to the printer.",
    },
};

// Opens in the middle of the F8 paragraph begun on page 9, and its last line leads into the port
// names explained at the top of page 11, so the three pages read as one text. The rule for
// choosing L or D is told in full here, and page 12 sends the reader back to it by page number; if
// the rule moves to another page, that reference must follow. On paper this page is the upper half
// of sheet 6: page 10 divided by two pages to a sheet gives sheet index 5, slot 0.
const InstructionPage page_10 = {
    "10",
    {
        "    With continuous paper the form feed takes the paper to the top of the",
        "    next page; with single sheets it ejects the sheet, ready for the next",
        "    one. A printer that ignores the form feed needs its sheet taken out by",
        "    hand. The cursor waits at the left margin of the new page.",
        " ",
        "5.  Specify Printer and Port (F7)",
        " ",
        "    F7 asks two questions in the lower part of the screen. The first is",
        "    the kind of printer: type L for letter quality or D for dot matrix.",
        "    The letter shown is the one in use; ENTER or TAB keeps it, and ESC",
        "    leaves both questions with nothing changed.",
        " ",
        "    Answer D for a printer that keeps what it receives until the end of",
        "    the line, so that in Character mode you would see nothing until you",
        "    press ENTER: most dot-matrix printers and many others work this way.",
        "    Answer L for a printer that prints each character as it arrives, such",
        "    as a daisy-wheel printer. The answer matters only in Character mode:",
        "    if there the characters appear only when you press ENTER, answer D.",
        " ",
        "    The second question is the port the printer is on. Type its name after",
        "    PRINT TO: and press ENTER (or F10): LPT1, LPT2, LPT3, COM1 or COM2.",
    },
};

// Carries on from the list of ports that closes page 10 and starts sections E and F. The margins
// 10 and 70 and the tab at 15 are also stated on page 9, so a changed default has to be corrected
// in both places. The troubleshooting list starts here with item 1, and its numbering goes on at 2
// on page 12; an item added here renumbers the whole of that page.
const InstructionPage page_11 = {
    "11",
    {
        "    PRN means LPT1. On Linux LPT1 to LPT3 are the printer devices /dev/lp0",
        "    to /dev/lp2 (or /dev/usb/lp0 to /dev/usb/lp2), COM1 and COM2 the serial",
        "    lines /dev/ttyS0 and /dev/ttyS1, unless RIBBONET_LPT1 and the like name",
        "    others. A fresh copy prints to LPT1; ENTER on the name shown keeps it.",
        "    SHIFT-TAB goes back to the first question. Your choices are kept in",
        "    RIBBONET.EXE when it is yours, else in ~/.config/ribbonette/settings.",
        " ",
        "E.  EXITING TO DOS (F9)",
        " ",
        "Press F9 to leave the Ribbonette. To the question EXIT TO DOS (Y/N)?",
        "answer Y to finish the line you were typing and return to the shell; any",
        "other key takes you back to your typing with nothing lost. The next start",
        "begins again with margins 10 and 70, the tab at 15 and Line mode.",
        " ",
        "F.  PRINTING PROBLEMS",
        " ",
        "If nothing, or the wrong thing, comes out of the printer, check these:",
        " ",
        "1.  When the PRINTER NOT READY screen appears, put the trouble right and",
        "    press F10 to print on, or ESC to give up. Most of the troubles below",
        "    show up this way.",
    },
};

// Item 2 repeats in short the L or D rule of page 10, so the two must agree. This page stands
// alone on the last printed sheet: index 12 is slot 0 of sheet 7, and slot 1 would be index 13,
// past the thirteen pages counted with the contents page. The closing line is centred by its own
// leading spaces, since the text is copied without any alignment.
const InstructionPage page_12 = {
    "12",
    {
        "2.  Is the printer kind right? If characters appear only when you press",
        "    ENTER in Character mode, answer D to the first question of F7; for a",
        "    printer that prints each character at once, L is right (page 10).",
        " ",
        "3.  Is the printer switched on, and on line (its ready light lit)?",
        " ",
        "4.  Is the cable firmly in at both ends, the printer's and the computer's?",
        " ",
        "5.  Is there paper in the printer, and is the ribbon in place and not worn?",
        " ",
        "6.  Is the port right? Press F7 and look at PRINT TO:. On Linux you must be",
        "    in the group lp (dialout for COM ports). A COM port's speed is set with",
        "    stty before the Ribbonette starts, for example: stty -F /dev/ttyS0 9600",
        " ",
        "7.  Does another printer work with the Ribbonette? If it does, the trouble",
        "    lies with the first printer.",
        " ",
        "8.  Does the printer work with another computer? If it does not, it needs",
        "    repair; if it does, look at the port of this one.",
        " ",
        "                              End of Instructions",
    },
};

}  // namespace ribbonet
