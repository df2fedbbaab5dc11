// Pages 5 to 8 of the manual: the status line, the two typing modes, switching between them
// and the margins.
#include "instructions/page_texts.h"

namespace ribbonet {

// Four text pages of the manual, each a page number as text and 21 lines. Line k, counted from 0,
// is drawn at row k + 2, so the last falls on row 22, above the key bar on row 24. Blank rows are
// written as " " because a line left out at the end would be a null pointer, which put_text would
// read through; a 22nd line does not compile. A line has at most 78 characters. References to
// other pages are plain text, so they must follow when a section moves.
const InstructionPage page_5 = {
    "5",
    {
        "The status line under the ruler tells you where you are. Column gives the",
        "column of the cursor, counted from the left edge of the paper. Mode shows",
        "Line or Character. Spaces Remaining counts the columns left up to and",
        "including the right margin; it reads 00 when the cursor stands just past",
        "the margin. Inserting appears at the right end while insert mode is on",
        "(see INS on page 4).",
        " ",
        "The three rows at the bottom of the screen list the function keys, the",
        "name of each key in reverse video beside what it does. They are the keys",
        "that the help screen (F1) explains, and each one is described in the",
        "sections that follow: F3 here, F4 on page 8, F5 and F6 on page 9, F8 on",
        "pages 9 and 10, F7 on page 10 and F9 on page 11.",
        " ",
        " ",
        "1.  Changing Typing Modes (F3)",
        " ",
        "    In Character mode every character is printed as soon as you type it,",
        "    and the print head follows the cursor: a move right prints blanks, a",
        "    move left prints backspaces. Nothing printed can be taken back, so",
        "    type with care. Typing past the right margin is refused with a message.",
        " ",
    },
};

// This page goes on with the section begun on page 5, so its lines carry the same four leading
// blanks, which put the text at column 5. All 21 lines hold text or a needed gap, so a new
// sentence has to displace something. The limit of 80 characters to a line agrees with the margins
// on page 8: left 1 and right 80 give 80 - 1 + 1 = 80.
const InstructionPage page_6 = {
    "6",
    {
        "    In Line mode, the mode the Ribbonette starts in, the line is composed",
        "    on the screen and nothing reaches the paper until it is finished. The",
        "    margins set the length of the line, which is never more than 80",
        "    characters. Press ENTER to print the line. If you keep typing past the",
        "    right margin, the line is printed for you: the word you were typing is",
        "    carried to the start of the next line and you simply go on. A blank",
        "    typed past the margin just ends the line. A word that fills the whole",
        "    width is printed as it is, and the next character starts a new line.",
        "    Until a line is printed you can correct it as you like (page 7).",
        " ",
        "    Line mode suits letters, memos and anything where the words matter",
        "    more than their place on the page. Character mode suits forms,",
        "    envelopes and labels, where you move the head to a box or a line and",
        "    type a few characters there, as you would on a typewriter.",
        "    Some printers, most dot-matrix ones among them, hold what they receive",
        "    until the line is ended, and do not move the head for a blank. In",
        "    Character mode they would show nothing until you press ENTER. Answer",
        "    D to the first question of F7 (page 10) for such a printer: the",
        "    Ribbonette then follows every character with a carriage return and",
        "    blanks up to the next column, so each character appears as you type",
        "    it. A printer that prints each character as it comes takes L.",
    },
};

// Page 6 sends the reader here for correcting a line, so that part has to stay on this page or the
// reference must change. That typing starts in Line mode is said both here and on page 6; a change
// of the starting mode touches both texts.
const InstructionPage page_7 = {
    "7",
    {
        "    In Line mode you correct the line before it is printed: move the",
        "    cursor with the arrow keys, HOME and END, type over what is wrong,",
        "    erase with BACKSPACE or DEL, and open a gap with INS. What you see on",
        "    the screen is what the printer gets.",
        " ",
        "    While inserting, a character typed on the right margin column carries",
        "    the last word over to the next line, as in normal typing. Before the",
        "    margin a full line takes nothing more: delete something or press ENTER.",
        " ",
        "    F3 switches between the two modes, and the line on the screen is kept.",
        "    Going to Character mode turns insert off, prints the text at once and",
        "    brings the print head to the cursor, which first moves just past the",
        "    text if it stood before the last character: you go on typing there.",
        "    Going back to Line mode ends the paper line (its characters are on the",
        "    paper already) and moves the line up into the printed lines; with an",
        "    empty line nothing is printed either way and only the mode changes.",
        " ",
        "    The Mode item of the status line always shows the mode you are in,",
        "    Line or Character. Look at it before you type, since in Character",
        "    mode each key goes straight to the paper. Each start of the Ribbonette",
        "    begins in Line mode.",
    },
};

// The starting margins 10 and 70 stand twice on this page, in the first paragraph and in the
// sample, and both must match what the program sets at start. The sample's two blanks in "LEFT
// MARGIN:" bring its figures under each other. The ranges fit together: the largest left margin,
// 79, still leaves 80 for the right one. The contents page lists this section under page 8, so the
// heading cannot move to another page alone.
const InstructionPage page_8 = {
    "8",
    {
        "2.  Setting and Changing Margins (F4)",
        " ",
        "    The margins are at columns 10 and 70 each time the Ribbonette starts.",
        "    Press F4 to change them. The lower part of the screen then shows the",
        "    two margins, with the cursor on the first digit of the left one, like",
        "    this:",
        "                          LEFT  MARGIN:  10",
        "                          RIGHT MARGIN:  70",
        " ",
        "    Each margin is a two-digit column number. Type new digits over the",
        "    ones shown, or keep them, and press ENTER (or TAB) to go on to the",
        "    right margin; ENTER there sets both margins. A one-digit margin takes",
        "    a leading 0 or a blank, as in 05. The left margin must be 1 to 79 and",
        "    the right margin greater than the left one and at most 80; a margin",
        "    out of range is refused with a message, and you type it again. F10",
        "    works as ENTER. When you are done, the brackets on the ruler move to",
        "    the new margins.",
        " ",
        "    If the cursor stands right of the new right margin, the line is",
        "    printed and a new one begins; if it stands left of the new left",
        "    margin, it moves to the margin. The text of the line is not moved.",
    },
};

}  // namespace ribbonet
