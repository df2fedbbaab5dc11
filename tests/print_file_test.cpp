// The printed manual RIBBONET.PRN as the build lays it out beside RIBBONET.EXE: its shape on
// paper and its agreement with the pages on the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "instructions/instruction_pages.h"

using namespace ribbonet;

namespace {

std::string print_file() {
  std::ifstream in(RIBBONET_BUILD_DIR "/RIBBONET.PRN", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines before the end of text, without their CR LF.
std::vector<std::string> printed_lines(const std::string& file) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(file.substr(start, end - start));
  return out;
}

std::string trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

TEST(PrintFile, SevenSheetsOfSixtySixLinesThenTheEndOfText) {
  std::string file = print_file();
  ASSERT_FALSE(file.empty()) << "RIBBONET.PRN missing from " RIBBONET_BUILD_DIR;
  EXPECT_EQ(file.back(), '\x7F');
  EXPECT_EQ(file.find('\x7F'), file.size() - 1);
  std::string text = file.substr(0, file.size() - 1);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  std::size_t line_feeds = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line_feeds;
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
    } else if (c == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare carriage return at " << i;
    } else {
      EXPECT_TRUE(c >= 32 && c < 127) << "byte " << int(c) << " at " << i;
    }
  }
  EXPECT_EQ(line_feeds, 7u * 66u);
  std::vector<std::string> lines = printed_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_LE(lines[i].size(), 80u) << "line " << i + 1;
  // Every sheet has a blank top and bottom margin and a left margin.
  for (std::size_t sheet = 0; sheet < 7; ++sheet) {
    EXPECT_EQ(lines[sheet * 66], "") << "sheet " << sheet + 1;
    EXPECT_EQ(lines[sheet * 66 + 65], "") << "sheet " << sheet + 1;
  }
  for (const std::string& line : lines)
    if (!line.empty()) {
      EXPECT_EQ(line.substr(0, 2), "  ") << line;
    }
  // The manual tells the user how long the printout is.
  std::string page_text;
  for (const char* line : instruction_pages[2]->page_lines) page_text += std::string(line) + " ";
  EXPECT_NE(page_text.find("runs to seven pages"), std::string::npos);
}

TEST(PrintFile, HoldsEveryPageAsTheScreenShowsIt) {
  std::vector<std::string> lines = printed_lines(print_file());
  std::size_t at = 0;  // pages come in order
  for (int page = 1; page <= LAST_PAGE; ++page) {
    std::string header = std::string(29 + 1, ' ') + "Instructions - Page " + std::to_string(page);
    while (at < lines.size() && lines[at] != header) ++at;
    ASSERT_LT(at, lines.size()) << "no header of page " << page;
    EXPECT_EQ(lines[at + 1], "");
    for (int k = 0; k < PAGE_TEXT_LINES; ++k)
      EXPECT_EQ(lines[at + 2 + k],
                trimmed("  " + std::string(instruction_pages[page - 1]->page_lines[k])))
          << "page " << page << " row " << k + 2;
    at += 2 + PAGE_TEXT_LINES;
  }
  // The contents page comes first, without its key bar.
  std::size_t title = 0;
  while (title < lines.size() &&
         trimmed(lines[title]).find("THE RIBBONETTE INSTRUCTIONS") == std::string::npos)
    ++title;
  ASSERT_LT(title, 66u);
  for (int i = 0; i < contents_items.count; ++i) {
    const ScreenItem& item = contents_items.items[i];
    if (item.row > 22) continue;
    std::string expected = std::string(item.column + 1, ' ') + item.text;
    EXPECT_EQ(lines[title + item.row], trimmed(expected)) << "contents row " << item.row;
  }
  // Key bars belong to the screen only.
  for (const std::string& line : lines) EXPECT_EQ(line.find("Print Instr"), std::string::npos);
}
