// The manual's pages: their layout by rows, the text pages as drawn, the contents page and
// the viewer's help screen against their tables.
#include "instructions/instruction_pages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/program_state.h"
#include "screen_check.h"
#include "session.h"

using namespace ribbonet;

using namespace keys;

namespace {

// Goes from the typing screen to page n of the manual by its number.
void open_page(Session& s, int page) {
  // F2 on the typing screen opens the contents page, which counts as page 0 here, so that page
  // needs no number typed.
  s.key(F2);
  if (page == 0) return;
  // ENTER ends the number, which has two digits from page 10 on.
  s.type(std::to_string(page)).key(ENTER);
}

struct Heading {
  int page;
  int row;
  const char* text;
};

// Where the headings of the text pages stand.
const Heading headings[] = {
    {1, 2, "A.  INTRODUCTION"},
    {1, 11, "B.  USING THE RIBBONETTE"},
    {1, 13, "1.  General Features"},
    {3, 2, "2.  Printing the Instructions"},
    {3, 12, "C.  GETTING AROUND"},
    {4, 12, "D.  THE TYPING SCREEN"},
    {5, 16, "1.  Changing Typing Modes (F3)"},
    {8, 2, "2.  Setting and Changing Margins (F4)"},
    {8, 8, "                          LEFT  MARGIN:  10"},
    {8, 9, "                          RIGHT MARGIN:  70"},
    {9, 10, "3.  Setting and Clearing Tabs (F5 and F6)"},
    {9, 19, "4.  Feed Page (F8)"},
    {10, 7, "5.  Specify Printer and Port (F7)"},
    {11, 9, "E.  EXITING TO DOS (F9)"},
    {11, 16, "F.  PRINTING PROBLEMS"},
    {12, 22, "                              End of Instructions"},
};

// The blank rows of each text page; every other row carries text.
const std::set<int> blank_rows[LAST_PAGE] = {
    {3, 9, 10, 12, 14}, {6, 10, 19},         {3, 10, 11, 13, 17, 21},
    {8, 11, 13, 18},    {8, 14, 15, 17, 22}, {11},
    {6, 10, 18},        {3, 10, 19},         {9, 11, 18, 20},
    {6, 8, 13, 20},     {8, 10, 15, 17, 19}, {5, 7, 9, 11, 15, 18, 21},
};

}  // namespace

// Reads the page tables directly, without a session. A line moved, added or blanked in a page has
// to be matched in blank_rows, and in headings if a listed heading moves with it.
TEST(InstructionPages, LinesFitTheScreenAndFollowTheRowMap) {
  for (int page = 1; page <= LAST_PAGE; ++page) {
    const InstructionPage& p = *instruction_pages[page - 1];
    EXPECT_EQ(std::string(p.page_number_text), std::to_string(page));
    for (int k = 0; k < PAGE_TEXT_LINES; ++k) {
      std::string line = p.page_lines[k];
      int row = k + 2;
      SCOPED_TRACE("page " + std::to_string(page) + " row " + std::to_string(row));
      ASSERT_GE(line.size(), 1u);
      // Text is drawn from column 1, so 78 characters end on column 78 and leave the last column
      // of the screen blank.
      EXPECT_LE(line.size(), 78u);
      for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << int(c);
      bool blank = line.find_first_not_of(' ') == std::string::npos;
      if (blank) {
        // A blank row is stored as one blank, neither an empty string nor a longer run. The
        // indentation test below relies on this when it skips lines equal to " ".
        EXPECT_EQ(line, " ");
      }
      // Fails both ways: for text on a row listed as blank, and for a blank row that is not
      // listed.
      EXPECT_EQ(blank, blank_rows[page - 1].count(row) == 1);
    }
  }
  for (const Heading& h : headings)
    EXPECT_EQ(std::string(instruction_pages[h.page - 1]->page_lines[h.row - 2]), h.text)
        << "page " << h.page << " row " << h.row;
}

TEST(InstructionPages, ProseUnderANumberedHeadingIsIndented) {
  // Pages 2, 6 and 7 hold only section prose; their text starts after four blanks.
  for (int page : {2, 6, 7})
    for (int k = 0; k < PAGE_TEXT_LINES; ++k) {
      std::string line = instruction_pages[page - 1]->page_lines[k];
      if (line == " ") continue;
      // Together with the next check this fixes the indent at exactly four blanks: a fifth one
      // fails too.
      EXPECT_EQ(line.substr(0, 4), "    ") << page << "/" << k;
      EXPECT_NE(line[4], ' ') << page << "/" << k;
    }
  // The key descriptions of the getting-around chapter start on the seventeenth character.
  for (auto [page, row] : {std::pair{3, 18}, {3, 22}, {4, 2}, {4, 9}}) {
    std::string line = instruction_pages[page - 1]->page_lines[row - 2];
    EXPECT_EQ(line.substr(0, 4), "    ");
    // The seventeenth character has index 16. The blank before it shows that a word begins there
    // and does not merely run through.
    EXPECT_EQ(line[15], ' ');
    EXPECT_NE(line[16], ' ') << line;
  }
}

TEST(InstructionPages, TextPagesAsDrawn) {
  for (int page = 1; page <= LAST_PAGE; ++page) {
    // A new session for each page, so that each is drawn straight over the contents page. The
    // whole-row comparisons below then catch anything of it left standing.
    Session s;
    open_page(s, page);
    SCOPED_TRACE("page " + std::to_string(page));
    std::string number = std::to_string(page);
    // 29 blanks and the 20 characters of "Instructions - Page " put the number at column 49. It
    // takes two columns, so a one-digit page is followed by a blank to reach the 51 compared.
    EXPECT_EQ(s.text(0, 0, 51),
              std::string(29, ' ') + "Instructions - Page " + number + (page < 10 ? " " : ""));
    EXPECT_EQ(s.text(0, 51, 29), std::string(29, ' '));
    EXPECT_EQ(s.row(1), std::string(80, ' '));
    EXPECT_EQ(s.row(23), std::string(80, ' '));
    const InstructionPage& p = *instruction_pages[page - 1];
    for (int k = 0; k < PAGE_TEXT_LINES; ++k) {
      std::string line = p.page_lines[k];
      // One blank, the line and 79 - size blanks make the full 80 columns, whatever the length of
      // the line.
      EXPECT_EQ(s.row(k + 2), " " + line + std::string(79 - line.size(), ' '));
      EXPECT_EQ(s.attr(k + 2, 1), 7);
    }
    // The last page has a bar of its own, without PgDn, as no page follows it.
    const ScreenItemTable& bar = page == LAST_PAGE ? last_page_key_bar : page_key_bar;
    // Builds the expected row by laying the items over 80 blanks in table order, a later item
    // covering an earlier one where they overlap. Each replaces as many characters as it has, so
    // the row keeps its length.
    std::string row24(80, ' ');
    for (int i = 0; i < bar.count; ++i) {
      const ScreenItem& item = bar.items[i];
      row24.replace(item.column, std::string(item.text).size(), item.text);
      EXPECT_EQ(s.attr(24, item.column), item.attribute) << item.text;
    }
    EXPECT_EQ(s.row(24), row24);
  }
}

TEST(InstructionPages, KeyBarsOfTheTextPages) {
  Session s;
  // Page 11 is the last one with a next page, so a single PgDn shows the other bar as well.
  open_page(s, 11);
  EXPECT_EQ(s.text(24, 0, 80),
            " F1 Help  PgDn Next Page   PgUp Prev Page   F3 Print Instr   F10 Typing Screen  ");
  for (int c : {1, 10, 27, 44, 61}) EXPECT_EQ(s.attr(24, c), 112) << c;
  EXPECT_EQ(s.attr(24, 4), 7);
  s.key(PGDN);
  EXPECT_EQ(s.text(24, 0, 80),
            " F1 Help       PgUp Prev Page        F3 Print Instr         F10 Typing Screen   ");
  for (int c : {1, 15, 37, 60}) EXPECT_EQ(s.attr(24, c), 112) << c;
  EXPECT_EQ(s.text(0, 49, 2), "12");
}

TEST(InstructionPages, ContentsPage) {
  Session s;
  open_page(s, 0);
  expect_screen_is_table(s, contents_items);
  EXPECT_EQ(s.text(0, 26, 27), "THE RIBBONETTE INSTRUCTIONS");
  // The title above has 27 characters and the line under it 26 dashes; comparing the blank after
  // them fixes that length.
  EXPECT_EQ(s.text(1, 26, 27), std::string(26, '-') + " ");
  EXPECT_EQ(s.text(3, 31, 17), "Table Of Contents");
  EXPECT_EQ(s.text(5, 56, 4), "Page");
  EXPECT_EQ(s.text(6, 56, 4), "----");
  for (int row = 7; row <= 19; ++row) {
    std::string r = s.row(row);
    // The page numbers end on column 59, under the last letter of the "Page" heading, which covers
    // columns 56 to 59.
    EXPECT_NE(r[59], ' ') << "row " << row;
    EXPECT_EQ(r.substr(60), std::string(20, ' ')) << "row " << row;
  }
  for (int row : {2, 4, 20, 23}) EXPECT_EQ(s.row(row), std::string(80, ' ')) << row;
  // The key names lie in the gaps of the labels, which were drawn first.
  EXPECT_EQ(s.row(24),
            " F1 Help        PgDn Next Page        F3 Print Instr       F10 Typing Screen    ");
  for (int c : {1, 16, 38, 59}) EXPECT_EQ(s.attr(24, c), 112) << c;
  EXPECT_EQ(s.attr(24, 4), 7);
  EXPECT_TRUE(s.cursor_hidden());
}

TEST(InstructionPages, ContentsAgreeWithThePages) {
  // Every chapter and section listed on the contents page is found on the page it names.
  const std::pair<const char*, int> listed[] = {
      {"A.  INTRODUCTION", 1},          {"B.  USING THE RIBBONETTE", 1},
      {"General Features", 1},          {"Printing the Instructions", 3},
      {"C.  GETTING AROUND", 3},        {"D.  THE TYPING SCREEN", 4},
      {"Changing Typing Modes", 5},     {"Setting and Changing Margins", 8},
      {"Setting and Clearing Tabs", 9}, {"Feed Page", 9},
      {"Specify Printer and Port", 10}, {"E.  EXITING TO DOS", 11},
      {"F.  PRINTING PROBLEMS", 11},
  };
  // The titles are written out above, not read from contents_items, so a title or page number
  // changed there must be changed here too. They are searched for as parts of a line, so "Feed
  // Page" matches "4.  Feed Page (F8)".
  for (auto [title, page] : listed) {
    bool found = false;
    for (const char* line : instruction_pages[page - 1]->page_lines)
      found = found || std::string(line).find(title) != std::string::npos;
    EXPECT_TRUE(found) << title << " on page " << page;
  }
}

TEST(InstructionPages, ViewerHelpScreen) {
  Session s;
  // F1 pressed inside the manual opens the viewer's own help, not that of the typing screen.
  s.key(F2).key(F1);
  expect_screen_is_table(s, instructions_help_items);
  const std::pair<int, const char*> key_names[] = {{8, "Home"},  {10, "End "}, {12, "PgDn"},
                                                   {14, "PgUp"}, {16, "F3  "}, {18, "F10 "}};
  for (auto [row, name] : key_names) {
    EXPECT_EQ(s.text(row, 1, 4), name) << row;
    EXPECT_EQ(s.attr(row, 1), 112) << row;
  }
  EXPECT_EQ(s.text(12, 1, 66),
            "PgDn   Next Page       Displays the next page of the Instructions.");
  EXPECT_EQ(s.text(8, 24, 31), "Displays the Table of Contents.");
  EXPECT_EQ(s.text(24, 25, 26), "F10 Return to Instructions");
}

namespace {

// A page's text as one line, each run of blanks made one.
std::string page_prose(int page) {
  // Lets a sentence be searched for across line ends and indents. The lines "    ab", " " and "
  // cd" become "ab cd ", with one blank left at the end.
  std::string out;
  for (const char* line : instruction_pages[page - 1]->page_lines) {
    for (const char* c = line; *c; ++c)
      if (*c != ' ' || (!out.empty() && out.back() != ' ')) out.push_back(*c);
    // Keeps the last word of a line apart from the first of the next. A blank line adds nothing,
    // since the text already ends in a blank.
    if (!out.empty() && out.back() != ' ') out.push_back(' ');
  }
  return out;
}

}  // namespace

// What the manual says about inserting at the margin and about going to Character mode, each
// beside what the program does.
TEST(InstructionPages, TheManualSaysWhatTheProgramDoes) {
  EXPECT_EQ(page_prose(7).find("never carried over the right margin"), std::string::npos);
  EXPECT_NE(page_prose(7).find("While inserting, a character typed on the right margin column "
                               "carries the last word over to the next line"),
            std::string::npos);
  // The sentence refers to page 7 by number, so moving that passage means changing the manual's
  // text and this check together.
  EXPECT_NE(page_prose(4).find("pushes the text after the cursor to the right, up to the right "
                               "margin (page 7)"),
            std::string::npos);
  {
    Session s;
    std::string head(55, 'a');
    // 55 letters, a blank and five letters make 61 characters, filling columns 10 to 70. The Q
    // makes the last word move down: the head is printed without the blank after it, and "wxyzw"
    // starts the new line at screen column 9, which is column 10 to the user.
    s.type(head + " wxyzw").keys({LEFT, INS}).type("Q");  // a full line, on its margin column
    EXPECT_EQ(s.printed(), std::string(9, ' ') + head + "\r\n");
    EXPECT_EQ(s.text(15, 9, 6), "wxyzwQ");
  }
  EXPECT_NE(page_prose(7).find("Going to Character mode turns insert off, prints the text at once "
                               "and brings the print head to the cursor, which first moves just "
                               "past the text if it stood before the last character"),
            std::string::npos);
  {
    Session s({.printer_type = 'L'});
    // "hello" fills columns 10 to 14 and three LEFTs bring the cursor back to 12, inside the text,
    // so F3 has to move it to 15. INS comes first so that the flag checked below shows F3 turning
    // insert off.
    s.type("hello").keys({LEFT, LEFT, LEFT, INS, F3});
    EXPECT_EQ(s.status(), "Column: 15");
    EXPECT_FALSE(state.typing.insert_on);
    // The backspace and the blank cancel out, leaving the print head just past "hello", at the
    // cursor's column 15.
    EXPECT_EQ(s.printed(), std::string(9, ' ') + "hello\b ");
  }
}
