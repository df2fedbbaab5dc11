// The console services over video memory: teletype, scrolling, cursor shapes, keys.
#include "console/console_services.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "tests/support/scripted_machine.h"

using namespace ribbonet;

namespace {

// Runs the console services against a scripted machine and checks the video memory, cursor, tones
// and keys they leave behind. SetUp clears the global program state, puts the machine in mode 3
// and installs it before the first service call, because the services reach the screen through the
// installed machine. The tests then plant cells or keys straight in the machine, call a service,
// and read the result back through at() and row(). Google Test builds a new fixture for each test,
// so tone and key counts start afresh.
class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    machine.video.mode = 3;
    platform::use_machine(machine);
    ensure_text_mode();
    read_video_state();
    clear_screen();
  }
  platform::Cell at(int r, int c) { return machine.video.cells[r][c]; }
  // A cell holding 0 goes into the string as a NUL, not a blank, so comparing with spaces also
  // proves that real spaces were written.
  std::string row(int r) {
    std::string s;
    for (int c = 0; c < 80; ++c) s.push_back(static_cast<char>(at(r, c).character));
    return s;
  }
  int cursor_row() { return machine.video.cursor_row; }
  int cursor_column() { return machine.video.cursor_column; }

  platform::ScriptedMachine machine{false};
};

TEST_F(Console, CellHoldingZeroReadsAsSpace) {
  // The zero is planted directly in video memory, so the blank that comes back is made by the
  // read.
  machine.video.cells[4][4].character = 0;
  set_cursor(4, 4);
  EXPECT_EQ(read_char_at_cursor(), ' ');
  machine.video.cells[4][4].character = 'q';
  EXPECT_EQ(read_char_at_cursor(), 'q');
}

TEST_F(Console, WriteCellLeavesCursorTeletypeWrapsAndScrolls) {
  set_cursor(3, 79);
  write_cell('a', NORMAL);
  EXPECT_EQ(cursor_column(), 79);
  // write_cell left the cursor on column 79, so the 'b' replaces the 'a' and only then wraps to
  // row 4.
  write_teletype('b');
  EXPECT_EQ(at(3, 79).character, 'b');
  EXPECT_EQ(cursor_row(), 4);
  EXPECT_EQ(cursor_column(), 0);

  set_cursor(0, 0);
  write_teletype('t');  // marks the top row so the scroll can be seen
  set_cursor(24, 79);
  write_teletype('z');
  EXPECT_EQ(cursor_row(), 24);
  EXPECT_EQ(cursor_column(), 0);
  // The 'z' is written at row 24 first; the wrap then scrolls the screen, which carries it up to
  // row 23.
  EXPECT_EQ(at(23, 79).character, 'z');
  EXPECT_EQ(row(24), std::string(80, ' '));
  EXPECT_NE(row(0)[0], 't');
}

TEST_F(Console, TeletypeControlsAndKeptAttribute) {
  set_cursor(5, 10);
  write_cell(' ', REVERSE);
  // Teletype output takes no attribute: the 'x' takes over the REVERSE that write_cell left in the
  // cell.
  write_teletype('x');
  EXPECT_EQ(at(5, 10).attribute, REVERSE);
  EXPECT_EQ(at(5, 10).character, 'x');

  // The 'x' moved the cursor to column 11, so a backspace returns it to 10. Codes 8, 13, 10 and 7
  // act on the cursor or the bell and leave no character, as the blank at row 6 confirms.
  write_teletype(8);
  EXPECT_EQ(cursor_column(), 10);
  write_teletype(13);
  EXPECT_EQ(cursor_column(), 0);
  write_teletype(10);
  EXPECT_EQ(cursor_row(), 6);
  write_teletype(8);  // at column 0 a backspace stays there
  EXPECT_EQ(cursor_column(), 0);
  write_teletype(7);
  EXPECT_EQ(machine.tones(), 1);
  EXPECT_EQ(at(6, 0).character, ' ');
}

TEST_F(Console, ScrollWindowMovesOnlyTheWindow) {
  put_text(NORMAL, 3, 0, "three");
  put_text(NORMAL, 4, 0, "four");
  put_text(NORMAL, 16, 0, "outside");
  // One line up within rows 3 to 15, columns 0 to 79: row 3 is lost, row 4 takes its place, and
  // row 16 lies just below the window.
  scroll_window_up(1, 3, 0, 15, 79, REVERSE);
  EXPECT_EQ(row(3).substr(0, 4), "four");
  EXPECT_EQ(row(15), std::string(80, ' '));
  EXPECT_EQ(at(15, 0).attribute, REVERSE);  // the row that came in is of the given attribute
  EXPECT_EQ(at(14, 0).attribute, NORMAL);
  EXPECT_EQ(row(16).substr(0, 7), "outside");
}

TEST_F(Console, CursorShapesFollowTheMode) {
  struct Case {
    std::uint8_t mode;
    void (*shape)();
    std::uint8_t start, end;
  } cases[] = {
      {3, hide_cursor, 15, 0}, {3, normal_cursor, 6, 7},   {3, insert_cursor, 0, 7},
      {7, hide_cursor, 15, 0}, {7, normal_cursor, 12, 13}, {7, insert_cursor, 0, 13},
  };
  for (const Case& c : cases) {
    machine.video.mode = c.mode;
    ensure_text_mode();
    read_video_state();
    c.shape();
    EXPECT_EQ(machine.video.cursor_start, c.start) << int(c.mode);
    EXPECT_EQ(machine.video.cursor_end, c.end) << int(c.mode);
  }
}

TEST_F(Console, OtherVideoModesBecomeMode2) {
  machine.video.mode = 0x13;
  // The planted 'x' shows that the change from mode 0x13 to mode 2 also blanks the screen.
  machine.video.cells[0][0] = {'x', 0x1F};
  ensure_text_mode();
  EXPECT_EQ(machine.video.mode, 2);
  EXPECT_EQ(at(0, 0).character, ' ');
  machine.video.mode = 7;
  ensure_text_mode();
  EXPECT_EQ(machine.video.mode, 7);
}

TEST_F(Console, ReadKeystrokeKnowsPlainKeysByTheirCharacterAlone) {
  machine.add_key({0, 0x3E});
  machine.add_key({27, 0x01});
  Keystroke f4 = read_keystroke();
  EXPECT_EQ(f4.ascii, 0);
  EXPECT_EQ(f4.scan, 0x3E);
  EXPECT_TRUE(is_extended(f4, 0x3E));
  Keystroke esc = read_keystroke();
  EXPECT_EQ(esc.ascii, 27);
  EXPECT_EQ(esc.scan, 0);
  EXPECT_TRUE(is_plain(esc, 27));
  // A plain key's scan code is dropped to 0, so is_extended must look at the character too, or
  // Escape would pass for extended key 0.
  EXPECT_FALSE(is_extended(esc, 0));
}

TEST_F(Console, DrainKeysForEmptiesTheBuffer) {
  EXPECT_FALSE(drain_keys_for(27));
  machine.add_key({'a', 0});
  machine.add_key({27, 0});
  machine.add_key({'b', 0});
  // The 'b' behind the Escape goes as well: a match does not stop the draining.
  EXPECT_TRUE(drain_keys_for(27));
  EXPECT_EQ(machine.keys_left(), 0u);
  machine.add_key({'a', 0});
  EXPECT_FALSE(drain_keys_for(27));
  EXPECT_EQ(machine.keys_left(), 0u);
}

TEST_F(Console, PutTextStopsAtEightyInItsAttribute) {
  std::string long_text(90, 'x');
  // The result is the column after the text: 80 for the clipped 90 characters, and 5 for an empty
  // text put at column 5.
  EXPECT_EQ(put_text(REVERSE, 2, 0, long_text.c_str()), 80);
  EXPECT_EQ(put_text(NORMAL, 2, 5, ""), 5);
  EXPECT_EQ(row(2), std::string(80, 'x'));
  EXPECT_EQ(at(2, 0).attribute, REVERSE);
  EXPECT_EQ(at(2, 79).attribute, REVERSE);
  EXPECT_EQ(at(3, 0).attribute, NORMAL);
}

TEST_F(Console, MessagesAreCentredAndBlankTheRestWhenAsked) {
  struct Case {
    MessageId id;
    bool blank_rest;
    int first_column;
  } cases[] = {
      {MessageId::InsertNotValid, true, 23},
      {MessageId::LeftOver79, true, 19},
      {MessageId::CouldNotSave, false, 4},
  };
  for (const Case& c : cases) {
    // The '#' filling shows what a message wipes: the cells left of it in each case, those right
    // of it only with blank_rest. A 34-character text starts at (80 - 34) / 2 = 23.
    put_text(NORMAL, 20, 0, std::string(80, '#').c_str());
    int tones = machine.tones();
    show_message(c.id, c.blank_rest, 20);
    EXPECT_EQ(machine.tones(), tones + 1);
    std::string text = message_text(c.id);
    EXPECT_EQ(row(20).substr(c.first_column, text.size()), text);
    EXPECT_EQ(row(20).substr(0, c.first_column), std::string(c.first_column, ' '));
    std::size_t after = c.first_column + text.size();
    if (c.blank_rest)
      EXPECT_EQ(row(20).substr(after), std::string(80 - after, ' '));
    else
      EXPECT_EQ(row(20).substr(after), std::string(80 - after, '#'));
    EXPECT_EQ(state.screen.message_row, 20);
  }
  // This holds for the last case of the loop, so CouldNotSave must stay at the end of the table.
  EXPECT_EQ(cursor_row(), 20);
  EXPECT_EQ(cursor_column(), 76);  // the prompt of the save failure waits after its blank
}

TEST_F(Console, SeparatorRow) {
  // 196 is 0xC4, the byte the row is compared with.
  clear_row(2, 196);
  EXPECT_EQ(row(2), std::string(80, '\xC4'));
  EXPECT_EQ(at(2, 40).attribute, NORMAL);
}

}  // namespace
