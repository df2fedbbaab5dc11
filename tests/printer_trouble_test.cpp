// A printer that refuses: PRINTER NOT READY, F10 offers the same character again, ESC gives up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "paper/paper_model.h"
#include "paper/sheet_text.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {
const std::string MARGIN(9, ' ');

// The first lines of the sheet the bytes make.
std::vector<std::string> paper_lines(const std::string& bytes, int count) {
  paper::PaperModel model;
  model.feed(bytes);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(paper::line_text(model.sheet(0).lines[i]));
  return lines;
}
}  // namespace

TEST(PrinterNotReady, TheScreenAndItsSilentKeys) {
  Session s;
  s.machine().port(LPT1).ready = false;
  s.type("hi").key(ENTER);
  EXPECT_EQ(s.text(8, 35, 7), "PROBLEM");
  EXPECT_EQ(s.text(9, 35, 7), "-------");
  EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");
  EXPECT_EQ(s.text(14, 25, 28), "Press F10 to Resume Printing");
  EXPECT_EQ(s.text(16, 15, 48), "or Press ESC to Return to the Instruction Screen");
  EXPECT_TRUE(s.cursor_hidden());
  EXPECT_EQ(s.tones(), 1);
  s.type("x").key(ENTER).key(F1).key(UP);
  EXPECT_EQ(s.tones(), 1);
  EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");
}

// The machine's words for the refusal of the selected port, centred on the row the screen leaves
// blank under its title; too long a reason is cut to the row, a column free at either edge.
TEST(PrinterNotReady, TheScreenSaysWhyTheSelectedPortRefused) {
  const struct {
    std::string reason;
    int column;
    std::string shown;
  } cases[] = {
      {"the printer is off line", 28, "the printer is off line"},
      {std::string(100, 'x'), 1, std::string(78, 'x')},
  };
  for (const auto& c : cases) {
    Session s({.port_code = '3'});
    s.machine().port(COM1).ready = false;
    s.machine().port(COM1).reason = c.reason;
    s.machine().port(LPT1).reason = "not the port in use";
    s.type("hi").key(ENTER);
    EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");
    EXPECT_EQ(s.row(12), std::string(c.column, ' ') + c.shown +
                             std::string(80 - c.column - c.shown.size(), ' '));
    s.machine().port(COM1).ready = true;
    s.key(F10);
    EXPECT_EQ(s.row(12).find_first_not_of(' '), std::string::npos) << "the typing screen";
  }
  // A machine that cannot say leaves the row blank.
  Session s;
  s.machine().port(LPT1).ready = false;
  s.type("hi").key(ENTER);
  EXPECT_EQ(s.row(12), std::string(80, ' '));
}

TEST(PrinterNotReady, F10OffersTheSameCharacterAgain) {
  Session s;
  s.machine().port(LPT1).accept_limit = 12;  // the margin and "hel"
  s.type("hello").key(ENTER);
  EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");
  s.key(F10);  // still refused: the typing screen flashes back and the screen returns
  EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");
  EXPECT_EQ(s.tones(), 2);
  s.machine().port(LPT1).accept_limit = -1;
  s.key(F10);
  EXPECT_EQ(s.printed(), MARGIN + "hello\r\n");
  EXPECT_EQ(s.text(14, 9, 5), "hello");
  EXPECT_EQ(s.text(1, 26, 28), "THE RIBBONETTE TYPING SCREEN");
  EXPECT_FALSE(s.cursor_hidden());
  EXPECT_EQ(state.printer.head_column, 0);
}

// The terminal is shown the typing screen again before the port is tried again, so the user
// sees F10 was taken even while a busy printer keeps the program waiting.
TEST(PrinterNotReady, F10ShowsTheScreenUnderneathBeforeTheRetry) {
  Session s;
  bool refusing = true;
  std::vector<std::string> seen;  // the title row shown at each offer
  s.machine().refuse_hook = [&](platform::PortKind, int, std::uint8_t) {
    seen.push_back(s.shown_text(1, 26, 28) + "|" + s.shown_text(11, 30, 17));
    return refusing;
  };
  s.type("hi").key(ENTER).key(F10);
  EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");  // refused again
  refusing = false;
  s.key(F10);
  EXPECT_EQ(s.printed(), MARGIN + "hi\r\n");
  const std::string typing = "THE RIBBONETTE TYPING SCREEN|" + std::string(17, ' ');
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[1], typing);  // the first F10
  EXPECT_EQ(seen[2], typing);  // the second
}

TEST(PrinterNotReady, EscGivesUpTheRestOfTheLine) {
  Session s;
  s.machine().port(LPT1).accept_limit = 12;
  s.type("hello").key(ENTER).key(ESC);
  EXPECT_EQ(s.printed(), MARGIN + "hel");  // no more of the line and no line end
  EXPECT_EQ(s.text(14, 9, 5), "hello");    // the line went into the history all the same
  EXPECT_EQ(s.row(15), std::string(80, ' '));
  EXPECT_EQ(state.printer.head_column, 0);
  EXPECT_TRUE(state.printer.abort_printing);
  EXPECT_FALSE(s.cursor_hidden());
  s.machine().port(LPT1).accept_limit = -1;
  s.type("next").key(ENTER);  // the next line clears the flag and prints on a line of its own
  EXPECT_EQ(s.printed(), MARGIN + "hel" + "\r\n" + MARGIN + "next\r\n");
}

TEST(PrinterNotReady, TheLineAfterAGiveUpStartsOnAFreshPaperLine) {
  struct Case {
    const char* name;
    long accepted;  // bytes of "hello" and its line end that reached the paper
    std::string first_print;
    std::vector<std::string> paper;  // the first two lines of the sheet afterwards
  } cases[] = {
      {"part of the line", 12, MARGIN + "hel\r\n", {MARGIN + "hel", MARGIN + "next"}},
      {"all but the line feed", 15, MARGIN + "hello\r\r\n", {MARGIN + "hello", MARGIN + "next"}},
      {"nothing of the line", 0, "", {MARGIN + "next", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.machine().port(LPT1).accept_limit = c.accepted;
    s.type("hello").key(ENTER).key(ESC);
    s.machine().port(LPT1).accept_limit = -1;
    s.type("next").key(ENTER);
    EXPECT_EQ(s.printed(), c.first_print + MARGIN + "next\r\n");
    EXPECT_EQ(paper_lines(s.printed(), 2), c.paper);
    s.type("last").key(ENTER);  // once on its own line the paper goes on as usual
    EXPECT_EQ(s.printed(), c.first_print + MARGIN + "next\r\n" + MARGIN + "last\r\n");
  }
}

TEST(PrinterNotReady, AGiveUpOnTheWayToTheFreshLineKeepsItOwed) {
  Session s;
  s.machine().port(LPT1).accept_limit = 12;
  s.type("hello").key(ENTER).key(ESC);
  s.machine().port(LPT1).accept_limit = 1;  // the carriage return; the line feed is refused
  s.type("lost").key(ENTER).key(ESC);
  s.machine().port(LPT1).accept_limit = -1;
  s.type("next").key(ENTER);
  EXPECT_EQ(s.printed(), MARGIN + "hel\r" + "\r\n" + MARGIN + "next\r\n");
  EXPECT_EQ(paper_lines(s.printed(), 2),
            (std::vector<std::string>{MARGIN + "hel", MARGIN + "next"}));
}

TEST(PrinterNotReady, CharacterModeGiveUpInTheHeadsReturn) {
  // The character and the carriage return after it reach the paper, the first blank does not:
  // the head stands at the edge of the paper while head_column says 13.
  struct Case {
    const char* name;
    long accepted;
  } cases[] = {{"after the carriage return", 2}, {"after some of the blanks", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;  // dot matrix
    s.key(F3).type("abc");
    std::string before = s.printed();
    s.machine().port(LPT1).accept_limit = c.accepted;
    s.type("d").key(ESC);
    s.machine().port(LPT1).accept_limit = -1;
    s.type("e");
    // Built piece by piece: GCC 12 at -O3 takes a chain of + for an overlapping copy.
    std::string expected = "\r";
    expected.append(13, ' ').append("e\r").append(14, ' ');
    EXPECT_EQ(s.printed().substr(before.size() + c.accepted), expected);
    EXPECT_EQ(paper_lines(s.printed(), 1)[0], MARGIN + "abcde");
    s.type("f");  // the head is known again: no second return
    EXPECT_EQ(paper_lines(s.printed(), 1)[0], MARGIN + "abcdef");
    EXPECT_EQ(s.printed().size(), before.size() + c.accepted + 14 + 16 + 17);
  }
}

TEST(PrinterNotReady, CharacterModeGivesUpOneCharacterOnly) {
  Session s({.printer_type = 'L'});
  s.key(F3).type("a");
  s.machine().port(LPT1).ready = false;
  s.type("b").key(ESC).settle();
  EXPECT_FALSE(state.printer.abort_printing);
  EXPECT_EQ(state.printer.head_column, 11);  // the given-up character still counts
  s.machine().port(LPT1).ready = true;
  s.type("c");
  EXPECT_EQ(s.printed(), MARGIN + "ac");
  EXPECT_EQ(s.text(15, 9, 3), "abc");
}

TEST(PrinterNotReady, SerialPortIsUsedForCom) {
  Session s({.port_code = '3'});
  s.type("x").key(ENTER);
  EXPECT_EQ(s.printed(COM1), MARGIN + "x\r\n");
  EXPECT_EQ(s.printed(LPT1), "");
  EXPECT_EQ(state.printer.parallel_port, -1);
}

TEST(PrinterNotReady, PrnPrintsToTheFirstParallelPort) {
  Session s({.port_code = '5'});
  s.type("x").key(ENTER);
  EXPECT_EQ(s.printed(LPT1), MARGIN + "x\r\n");
  EXPECT_EQ(settings_block.port_code, '5');
}

TEST(PrinterNotReady, ExitWithTextPrintsTheLineFirst) {
  Session s;
  s.type("bye").key(F9).type("Y");
  EXPECT_EQ(s.printed(), MARGIN + "bye\r\n");
  EXPECT_EQ(s.exit_code(), 0);
  EXPECT_EQ(s.row(0), std::string(80, ' '));
  EXPECT_EQ(s.cursor_row(), 0);
  EXPECT_EQ(s.cursor_column(), 0);
}

TEST(PrinterNotReady, InsertModeSurvivesTheScreen) {
  Session s;
  s.machine().port(LPT1).ready = false;
  s.type("ab").key(HOME).key(INS).key(ENTER).key(ESC);
  EXPECT_EQ(s.text(18, 71, 9), "Inserting");
  EXPECT_TRUE(s.cursor_block());
  EXPECT_TRUE(state.typing.insert_on);
}
