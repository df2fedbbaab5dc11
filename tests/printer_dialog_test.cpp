// F7: the printer letter, the PRINT TO: field and its port table, and what an accepted or a
// cancelled dialog leaves in force.
#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "program_copy.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {

const std::string INCORRECT = "Incorrect PRINT TO:.  Please Reenter.";

// Every accepted dialog saves; a copy of the program in the current directory takes the save.
class PrinterDialog : public ::testing::Test {
 protected:
  ProgramCopy copy_;
};

}  // namespace

TEST_F(PrinterDialog, OpensWithTheCurrentSettings) {
  Session s({.port_code = '4', .printer_type = 'L'});
  s.type("ab").key(F7);
  EXPECT_EQ(s.row(18).substr(18, 45), "Letter quality or dot matrix printer (L/D)? L");
  EXPECT_EQ(s.attr(18, 18), 112);
  EXPECT_EQ(s.attr(18, 60), 112);
  EXPECT_EQ(s.attr(18, 61), 7);
  EXPECT_EQ(s.attr(18, 62), 7);
  EXPECT_EQ(s.text(19, 18, 42), "What printer port do you want to print to?");
  EXPECT_EQ(s.text(20, 28, 21), "LPT1             COM1");
  EXPECT_EQ(s.text(21, 28, 21), "LPT2             COM2");
  EXPECT_EQ(s.text(22, 28, 20), "LPT3             PRN");
  EXPECT_EQ(s.text(23, 32, 16), "PRINT TO: COM2  ");
  EXPECT_EQ(s.attr(23, 32), 112);
  EXPECT_EQ(s.attr(23, 42), 7);
  EXPECT_EQ(s.row(24), std::string(80, ' '));
  EXPECT_EQ(s.cursor_row(), 18);
  EXPECT_EQ(s.cursor_column(), 62);
}

TEST_F(PrinterDialog, LetterKeys) {
  struct Case {
    Keystroke key;
    char letter;  // printer_type afterwards, starting from D
  };
  for (Case c : {Case{plain('L'), 'L'}, Case{plain('l'), 'L'}, Case{plain('d'), 'D'},
                 Case{ENTER, 'D'}, Case{TAB, 'D'}, Case{F10, 'D'}}) {
    SCOPED_TRACE(c.key.ascii);
    Session s;
    s.key(F7).key(c.key);  // a letter moves to PRINT TO: at once
    EXPECT_EQ(s.cell(18, 62), c.letter);
    EXPECT_EQ(s.cursor_row(), 23);
    EXPECT_EQ(s.cursor_column(), 42);
    EXPECT_EQ(s.tones(), 0);
    s.settle();
    EXPECT_EQ(state.printer.printer_type, c.letter);
  }
  Session s;
  s.key(F7).keys({plain('x'), plain('1'), UP, SHIFT_TAB});
  EXPECT_EQ(s.tones(), 4);
  EXPECT_EQ(s.cursor_row(), 18);
  EXPECT_EQ(s.cell(18, 62), 'D');
}

struct EntryCase {
  const char* typed;     // into PRINT TO:, then ENTER
  const char* shown;     // the field's six cells before the ENTER
  int beeps;             // refused characters
  char port_code;        // 0 when the table has no such name
  int parallel, serial;  // the port in force afterwards
};

TEST_F(PrinterDialog, PortEntryMatchesTheTable) {
  const EntryCase cases[] = {
      {"lpt2", "LPT2  ", 0, '1', 1, -1},
      {"LPT2:", "LPT2: ", 0, '1', 1, -1},
      {"LPT3", "LPT3  ", 0, '2', 2, -1},
      {"com1:", "COM1: ", 0, '3', -1, 0},
      {"COM2", "COM2  ", 0, '4', -1, 1},
      {"PRN", "PRN   ", 0, '5', 0, -1},
      {"LPT1 ", "LPT1  ", 0, '0', 0, -1},
      {" lpt3", "LPT3  ", 1, '2', 2, -1},   // no blank first
      {"LPT1:X", "LPT1: ", 1, '0', 0, -1},  // no sixth character
      {"LPT0", "LPT   ", 1, 0, 0, -1},      // 0 and 4..9 are refused
      {"COM4", "COM   ", 1, 0, 0, -1},
      {"COM3", "COM3  ", 0, 0, 0, -1},  // typed, but no such port
      {"PRN:", "PRN:  ", 0, 0, 0, -1},
      {"LP-T1", "LPT1  ", 1, '0', 0, -1},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Session s({.port_code = c.port_code == '0' ? '3' : '0'});
    s.key(F7).key(ENTER).type(c.typed);
    EXPECT_EQ(s.text(23, 42, 6), c.shown);
    EXPECT_EQ(s.tones(), c.beeps);
    s.key(ENTER);
    if (c.port_code == 0) {
      EXPECT_EQ(s.text(24, 21, 37), INCORRECT);  // and the dialog stays open
      EXPECT_EQ(s.text(23, 42, 6), c.shown);     // the rejected text stays until a redraw
      EXPECT_EQ(s.cursor_row(), 23);
      EXPECT_EQ(s.cursor_column(), 42);
      EXPECT_EQ(s.tones(), c.beeps + 1);
      s.key(ESC);
    }
    s.settle();
    char expected_code = c.port_code == 0 ? '0' : c.port_code;
    EXPECT_EQ(settings_block.port_code, expected_code);
    EXPECT_EQ(state.printer.parallel_port, c.parallel);
    EXPECT_EQ(state.printer.serial_port, c.serial);
    EXPECT_EQ(s.text(22, 0, 2), "F1");  // back on the typing screen
  }
}

TEST_F(PrinterDialog, RejectedNameStartsAFreshEntry) {
  Session s;
  s.key(F7).key(ENTER).type("COM3").key(ENTER).type("c");
  EXPECT_EQ(s.row(24), std::string(80, ' '));
  EXPECT_EQ(s.text(23, 42, 6), "C     ");
  s.type("om1").key(ENTER);
  s.settle();
  EXPECT_EQ(settings_block.port_code, '3');
}

TEST_F(PrinterDialog, FirstKeysInTheField) {
  {
    // Backspace first blanks the shown name; ENTER then names no port.
    Session s({.port_code = '4'});
    s.key(F7).key(ENTER).key(BACKSPACE);
    EXPECT_EQ(s.text(23, 42, 6), "      ");
    s.key(ENTER);
    EXPECT_EQ(s.text(24, 21, 37), INCORRECT);
  }
  for (Keystroke first : {LEFT, DEL, plain('7'), plain(' ')}) {
    // A refused first key keeps the current port on the screen and in force.
    SCOPED_TRACE(static_cast<int>(first.ascii) + 256 * first.scan);
    Session s({.port_code = '4'});
    s.key(F7).key(ENTER).key(first);
    EXPECT_EQ(s.text(23, 42, 6), "COM2  ");
    EXPECT_EQ(s.tones(), 1);
    s.key(ENTER).type("hi").key(ENTER);
    EXPECT_EQ(s.printed(COM2), "         hi\r\n");
    EXPECT_EQ(s.text(22, 0, 2), "F1");
  }
  {
    // F10 in the field is ENTER.
    Session s({.port_code = '4'});
    s.key(F7).key(ENTER).type("lpt3").key(F10);
    s.settle();
    EXPECT_EQ(settings_block.port_code, '2');
  }
}

TEST_F(PrinterDialog, AcceptedPortPrintsAtOnce) {
  Session s;
  s.key(F7).type("L").type("com2").key(ENTER);
  EXPECT_EQ(s.row(18).substr(0, 10), "Column: 10");
  EXPECT_EQ(s.text(22, 61, 18), "F7 Specify Printer");
  EXPECT_EQ(s.row(23).substr(30, 20), "  F5 Set Tab        ");
  s.type("hi").key(ENTER);
  EXPECT_EQ(s.printed(COM2), "         hi\r\n");
  EXPECT_EQ(s.printed(LPT1), "");
  s.settle();
  EXPECT_EQ(state.printer.printer_type, 'L');
  // PRN prints on the first parallel port and is shown by its own name.
  s.key(F7).key(ENTER).type("prn").key(ENTER).type("ok").key(ENTER);
  EXPECT_EQ(s.printed(LPT1), "         ok\r\n");
  s.key(F7);
  EXPECT_EQ(s.text(23, 42, 5), "PRN  ");
}

TEST_F(PrinterDialog, ShiftTabGoesBackToTheLetter) {
  Session s({.port_code = '1'});
  s.key(F7).key(ENTER).type("COM").key(SHIFT_TAB);
  EXPECT_EQ(s.cursor_row(), 18);
  EXPECT_EQ(s.cursor_column(), 62);
  EXPECT_EQ(s.text(23, 42, 6), "LPT2  ");
  s.key(ENTER).type("1");  // a new entry starts empty
  EXPECT_EQ(s.text(23, 42, 6), "1     ");
}

TEST_F(PrinterDialog, EscapeRestoresTheLetter) {
  struct Case {
    const char* name;
    std::initializer_list<Keystroke> keys;  // after F7
    char letter;
  };
  const Case cases[] = {
      {"L then ESC", {plain('L'), ESC}, 'D'},
      // Going back to the letter takes the letter to restore anew.
      {"L, Shift-Tab, ESC", {plain('L'), SHIFT_TAB, ESC}, 'L'},
      {"L at the letter, ESC", {plain('L'), SHIFT_TAB, plain('d'), ESC}, 'L'},
      {"ESC at the letter", {ESC}, 'D'},
      {"other port then ESC",
       {plain('l'), plain('C'), plain('O'), plain('M'), plain('1'), ESC},
       'D'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string before = ProgramCopy::read(copy_.file());
    Session s;
    s.key(F7).keys(c.keys);
    EXPECT_EQ(s.text(22, 0, 2), "F1");
    s.settle();
    EXPECT_EQ(state.printer.printer_type, c.letter);
    EXPECT_EQ(settings_block.port_code, '0');
    EXPECT_EQ(state.printer.parallel_port, 0);
    EXPECT_EQ(state.printer.serial_port, -1);
    EXPECT_EQ(ProgramCopy::read(copy_.file()), before);  // nothing saved
  }
}
