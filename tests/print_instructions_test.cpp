// F3 in the viewer: printing the print file byte for byte, the pause after every sheet, the
// ways to stop, printer trouble and a missing file. Each test runs in a directory of its own,
// which holds the small print file it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/program_state.h"
#include "instructions/print_file_places.h"
#include "platform/linux/system/own_executable.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;
namespace fs = std::filesystem;

namespace {

class PrintInstructions : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("ribbonet-print-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    clear_print_file_folders();
    fs::current_path(before_);
    fs::remove_all(dir_);
  }
  static void write_print_file(const std::string& bytes) {
    std::ofstream("RIBBONET.PRN", std::ios::binary) << bytes;
  }
  // Lines "line 1" .. "line n", each ending in CR LF.
  static std::string lines(int first, int last) {
    std::string out;
    for (int n = first; n <= last; ++n) out += "line " + std::to_string(n) + "\r\n";
    return out;
  }
  static void expect_run_ended_cleanly(Session& s) {
    s.machine();
    EXPECT_EQ(state.printer.head_column, 0);
    EXPECT_FALSE(state.printer.abort_printing);
  }

 private:
  fs::path before_;
  fs::path dir_;
};

bool at_sheet_pause(Session& s) {
  return s.text(8, 18, 42) == "Press ENTER to continue printing next page" &&
         s.text(10, 26, 26) == "Press ESC to Halt Printing";
}

// From the typing screen to page 5 of the manual, then F3.
void print_from_page_5(Session& s) {
  s.key(F2).type("5\r").key(F3);
}

bool on_page_5(Session& s) {
  return s.text(0, 29, 21) == "Instructions - Page 5";
}

}  // namespace

TEST_F(PrintInstructions, EndOfTextEndsThePrintWithCrLf) {
  write_print_file(
      "ab\r\n\tcd\f\r\n\x7F"
      "after the end\r\n");
  Session s;
  print_from_page_5(s);
  EXPECT_EQ(s.printed(), "ab\r\n\tcd\f\r\n\r\n");
  EXPECT_TRUE(on_page_5(s));
  EXPECT_TRUE(s.cursor_hidden());
  EXPECT_EQ(s.tones(), 0);
  expect_run_ended_cleanly(s);
  s.key(F3);  // every run opens the file afresh
  EXPECT_EQ(s.printed(),
            "ab\r\n\tcd\f\r\n\r\n"
            "ab\r\n\tcd\f\r\n\r\n");
}

// A file of several pieces of the machine's reads, every byte but the line feed and 127 in it,
// goes out whole and unchanged, run after run, more runs than the machine keeps files open.
TEST_F(PrintInstructions, ALongFilePrintsWholeEveryRun) {
  std::string contents;
  for (int i = 0; contents.size() < 3 * 4096 + 100; ++i)
    if (i % 256 != '\n' && i % 256 != 127) contents += static_cast<char>(i % 256);
  write_print_file(contents);
  Session s;
  print_from_page_5(s);
  std::string expected;
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE(run);
    // Each F3 waits for the run before it to end: a key typed while the bytes go out halts them.
    if (run > 0) s.key(F3);
    expected += contents + "\r\n";
    ASSERT_EQ(s.printed(), expected);
    ASSERT_TRUE(on_page_5(s));
  }
}

TEST_F(PrintInstructions, FileEndWithoutEndOfText) {
  for (std::string contents : {"xyz", ""}) {
    write_print_file(contents);
    Session s;
    print_from_page_5(s);
    EXPECT_EQ(s.printed(), contents + "\r\n");
    EXPECT_TRUE(on_page_5(s));
    expect_run_ended_cleanly(s);
  }
}

TEST_F(PrintInstructions, PausesAfterEverySixtySixLineFeeds) {
  // Long lines make the file larger than one read; carriage returns and form feeds on their
  // own count for nothing.
  std::string filler(60, '.');
  std::string file;
  for (int n = 1; n <= 140; ++n) file += filler + std::to_string(n) + (n == 30 ? "\r\f\r" : "\r\n");
  file += "\x7F";
  write_print_file(file);
  auto up_to_line_feed = [&](int count) {
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) at = file.find('\n', at) + 1;
    return file.substr(0, at);
  };
  // Line 30 ends in a form feed, so the 66th line feed closes line 67.
  Session s;
  print_from_page_5(s);
  EXPECT_TRUE(at_sheet_pause(s));
  EXPECT_EQ(s.printed(), up_to_line_feed(66));
  EXPECT_EQ(s.tones(), 1);
  s.keys({plain('x'), F10, SPACE, DOWN});  // only ENTER and ESC leave the pause
  EXPECT_EQ(s.tones(), 5);
  EXPECT_TRUE(at_sheet_pause(s));
  s.key(ENTER);
  EXPECT_TRUE(at_sheet_pause(s));
  EXPECT_EQ(s.printed(), up_to_line_feed(132));
  EXPECT_EQ(s.tones(), 6);
  s.key(ENTER);
  EXPECT_EQ(s.printed(), file.substr(0, file.size() - 1) + "\r\n");
  EXPECT_TRUE(on_page_5(s));
  expect_run_ended_cleanly(s);
}

TEST_F(PrintInstructions, PauseComesEvenWhenTheLastLineFillsTheSheet) {
  write_print_file(lines(1, 66) + "\x7F");
  Session s;
  print_from_page_5(s);
  EXPECT_TRUE(at_sheet_pause(s));
  EXPECT_EQ(s.printed(), lines(1, 66));
  s.key(ENTER);
  EXPECT_EQ(s.printed(), lines(1, 66) + "\r\n");
  EXPECT_TRUE(on_page_5(s));
}

TEST_F(PrintInstructions, EscAtAPauseStopsPrinting) {
  write_print_file(lines(1, 200) + "\x7F");
  Session s;
  print_from_page_5(s);
  EXPECT_TRUE(at_sheet_pause(s));  // a key typed before the pause would halt the printing
  s.key(ESC);
  EXPECT_EQ(s.printed(), lines(1, 66));
  EXPECT_TRUE(on_page_5(s));
  expect_run_ended_cleanly(s);
  s.key(PGDN);  // the viewer goes on
  EXPECT_EQ(s.text(0, 29, 21), "Instructions - Page 6");
}

// A session that ends while the print file is open (at a sheet's pause) gives its handle back.
TEST_F(PrintInstructions, ASessionEndedAtAPauseLeavesNoFileOpen) {
  write_print_file(lines(1, 200) + "\x7F");
  auto open_descriptors = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  const auto before = open_descriptors();
  for (int run = 0; run < 10; ++run) {
    Session s;
    print_from_page_5(s);
    ASSERT_TRUE(at_sheet_pause(s));
  }
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(PrintInstructions, EscTypedWhilePrintingInterrupts) {
  write_print_file(lines(1, 3) + "\x7F");
  {
    Session s;
    s.key(F2).type("5\r").keys({F3, plain('q'), ESC, plain('z')});  // typed ahead
    EXPECT_EQ(s.text(8, 25, 28), "Press F10 to Resume Printing");
    EXPECT_EQ(s.text(10, 15, 48), "or Press ESC to Return to the Instruction Screen");
    EXPECT_EQ(s.row(14), std::string(80, ' '));  // only the two lines, raised
    EXPECT_EQ(s.printed(), "l");
    EXPECT_EQ(s.tones(), 1);
    s.key(F10);
    EXPECT_EQ(s.printed(), lines(1, 3) + "\r\n");  // the keys typed ahead are gone
    EXPECT_TRUE(on_page_5(s));
    expect_run_ended_cleanly(s);
  }
  {
    Session s;
    s.key(F2).type("5\r").keys({F3, ESC});
    EXPECT_EQ(s.printed(), "l");
    s.key(ESC);
    EXPECT_EQ(s.printed(), "l");  // nothing more, not even the line end
    EXPECT_TRUE(on_page_5(s));
    expect_run_ended_cleanly(s);
  }
}

// An ESC still being decided (the terminal's escape delay) when a sheet's last byte or the
// print's last line feed goes out is an interruption, never the answer to the pause that
// follows nor a key for the viewer.
TEST_F(PrintInstructions, EscPendingAfterTheLastBytesInterrupts) {
  write_print_file(lines(1, 100) + "\x7F");
  const std::string sheet = lines(1, 66), all = lines(1, 100) + "\r\n";
  struct {
    std::size_t offer;  // the ESC begins as this byte goes out
    Keystroke answer;   // to the interruption screen
    bool pause;         // the sheet's pause comes after F10
    std::string paper;  // in the end
  } const cases[] = {
      {sheet.size(), F10, true, all},
      {sheet.size(), ESC, false, sheet},
      {all.size(), F10, false, all},
      {all.size(), ESC, false, all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offer) + (c.answer.scan ? " F10" : " ESC"));
    Session s;
    platform::ScriptedMachine& m = s.machine();
    m.refuse_hook = [&](platform::PortKind, int, std::uint8_t) {
      if (m.port(LPT1).offers == static_cast<long>(c.offer)) m.add_undecided_key(ESC);
      return false;
    };
    print_from_page_5(s);
    if (c.offer > sheet.size()) s.settle().key(ENTER);  // the pause of the first sheet
    EXPECT_EQ(s.printed(), all.substr(0, c.offer));
    EXPECT_EQ(s.text(8, 25, 28), "Press F10 to Resume Printing");
    EXPECT_EQ(s.text(10, 15, 48), "or Press ESC to Return to the Instruction Screen");
    s.key(c.answer);
    if (c.pause) {
      EXPECT_TRUE(at_sheet_pause(s));  // printing goes on: first the next sheet
      s.key(ENTER);
    }
    EXPECT_EQ(s.printed(), c.paper);
    EXPECT_TRUE(on_page_5(s));
    expect_run_ended_cleanly(s);
  }
}

TEST_F(PrintInstructions, PrinterNotReady) {
  write_print_file("ok\r\n\x7F");
  {
    Session s;
    bool refusing = true;
    std::string shown_at_retry;  // the print screen's first row, as shown at the last offer
    s.machine().refuse_hook = [&](platform::PortKind, int, std::uint8_t) {
      shown_at_retry = s.shown_text(8, 19, 40);
      return refusing;
    };
    print_from_page_5(s);
    EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");
    EXPECT_EQ(s.tones(), 1);
    s.key(F10);  // still off line: the screen comes back with another beep
    EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");
    EXPECT_EQ(s.tones(), 2);
    // Shown before the port was tried again, not only in video memory.
    EXPECT_EQ(shown_at_retry, "Printing Instructions For THE RIBBONETTE");
    refusing = false;
    s.key(F10);
    EXPECT_EQ(s.printed(), "ok\r\n\r\n");
    EXPECT_TRUE(on_page_5(s));
    expect_run_ended_cleanly(s);
  }
  {
    Session s;
    s.machine().port(LPT1).ready = false;
    print_from_page_5(s);
    s.key(ESC);
    EXPECT_TRUE(on_page_5(s));
    EXPECT_EQ(s.machine().port(LPT1).offers, 1);  // given up: nothing else was offered
    expect_run_ended_cleanly(s);
  }
}

TEST_F(PrintInstructions, GivingUpOnTheSheetsLastLineFeedAsksForNoNextSheet) {
  write_print_file(lines(1, 100) + "\x7F");
  Session s;
  s.machine().port(LPT1).accept_limit = static_cast<long>(lines(1, 66).size()) - 1;
  print_from_page_5(s);
  EXPECT_EQ(s.text(11, 30, 17), "PRINTER NOT READY");
  s.key(ESC);
  EXPECT_TRUE(on_page_5(s));
  EXPECT_EQ(s.printed(), lines(1, 66).substr(0, lines(1, 66).size() - 1));
  expect_run_ended_cleanly(s);
}

TEST_F(PrintInstructions, MissingPrintFile) {
  for (bool as_directory : {false, true}) {
    if (as_directory) fs::create_directory("RIBBONET.PRN");
    Session s;
    print_from_page_5(s);
    EXPECT_EQ(s.text(8, 15, 48), "File `RIBBONET.PRN' containing text for printing");
    EXPECT_EQ(s.text(10, 27, 23), "INSTRUCTIONS not found.");
    EXPECT_EQ(s.text(14, 16, 46), "Press any key to return to Instruction display");
    EXPECT_EQ(s.text(0, 0, 80), std::string(80, ' '));
    s.key(F7);  // any key, extended ones too
    EXPECT_TRUE(on_page_5(s));
    EXPECT_EQ(s.printed(), "");
    EXPECT_EQ(s.tones(), 0);
    expect_run_ended_cleanly(s);
  }
}

// The current folder first, then the folders the program was told of, in their order; a
// folder without a readable print file is passed over.
TEST_F(PrintInstructions, PrintFileLookedForInTheCurrentFolderThenInTheProgramsFolders) {
  struct Case {
    const char* what;
    bool in_current;    // a print file in the current folder
    bool current_dir;   // a folder named RIBBONET.PRN there instead
    bool in_program;    // in the first folder told of (beside the program)
    bool in_installed;  // in the second (the installed data folder)
    const char* printed;
  };
  const Case cases[] = {
      {"current folder first", true, false, true, true, "current\r\n"},
      {"beside the program next", false, false, true, true, "program\r\n"},
      {"a folder of that name passed over", false, true, false, true, "installed\r\n"},
      {"nowhere", false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path base = fs::current_path();
    fs::path run = base / "run";
    fs::path program = base / "bin";
    fs::path installed = base / "share" / "ribbonette";
    for (const fs::path& dir : {run, program, installed}) fs::create_directories(dir);
    auto place = [](const fs::path& dir, const char* name) {
      std::ofstream(dir / "RIBBONET.PRN", std::ios::binary) << name << "\r\n\x7F";
    };
    if (c.in_current) place(run, "current");
    if (c.current_dir) fs::create_directory(run / "RIBBONET.PRN");
    if (c.in_program) place(program, "program");
    if (c.in_installed) place(installed, "installed");
    // The folders as the program's start gives them: a trailing '/' is no matter.
    ASSERT_TRUE(add_print_file_folder(program.c_str()));
    ASSERT_TRUE(add_print_file_folder((installed.string() + "/").c_str()));
    fs::current_path(run);
    {
      Session s;
      print_from_page_5(s);
      if (*c.printed != '\0') {
        EXPECT_EQ(s.printed(), std::string(c.printed) + "\r\n");
      } else {
        EXPECT_EQ(s.text(10, 27, 23), "INSTRUCTIONS not found.");
        EXPECT_EQ(s.printed(), "");
        s.key(ENTER);
      }
      EXPECT_TRUE(on_page_5(s));
    }
    fs::current_path(base);
    clear_print_file_folders();
    for (const fs::path& dir : {run, program, base / "share"}) fs::remove_all(dir);
  }
}

TEST_F(PrintInstructions, PrintFileFoldersThatCannotBeKeptAreRefused) {
  EXPECT_FALSE(add_print_file_folder(""));
  EXPECT_FALSE(add_print_file_folder(std::string(platform::PATH_BYTES - 10, 'a').c_str()));
  for (int i = 0; i < PRINT_FILE_FOLDERS; ++i) EXPECT_TRUE(add_print_file_folder("/tmp"));
  EXPECT_FALSE(add_print_file_folder("/tmp"));
}

TEST(ProgramLocation, FolderOfAPath) {
  struct Case {
    const char* path;
    bool found;
    const char* folder;
  };
  const Case cases[] = {
      {"/usr/bin/RIBBONET.EXE", true, "/usr/bin"},
      {"/RIBBONET.EXE", true, "/"},
      {"/opt/x/RIBBONET.EXE (deleted)", true, "/opt/x"},
      {"RIBBONET.EXE", false, ""},
  };
  for (const Case& c : cases) {
    char folder[64];
    EXPECT_EQ(platform::folder_of(c.path, folder, sizeof folder), c.found) << c.path;
    EXPECT_STREQ(folder, c.folder) << c.path;
  }
  char small[4];
  EXPECT_FALSE(platform::folder_of("/usr/bin/RIBBONET.EXE", small, sizeof small));
  EXPECT_STREQ(small, "");
}
