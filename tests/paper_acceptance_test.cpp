// The paper the typewriter makes: the same text typed in either mode, on either kind of
// printer, reads the same; the printed manual makes its seven sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "paper/paper_model.h"
#include "paper/sheet_text.h"
#include "session.h"

using namespace keys;

namespace {

std::string paper_text_of(const std::string& stream) {
  paper::PaperModel model;
  model.feed(stream);
  return paper::paper_text(model);
}

// Three lines, an empty one among them, a tab, and a second sheet after F8.
void type_the_letter(Session& s) {
  s.type("Dear Sam,").key(ENTER).key(ENTER);
  s.key(TAB).type("the ribbon came today.").key(ENTER);
  s.key(F8);
  s.type("P.S. Thanks!").key(ENTER);
}

std::string the_letter() {
  std::string margin(9, ' ');
  return "sheet 1\n" + margin + "Dear Sam,\n\n" + std::string(14, ' ') +
         "the ribbon came today.\n" + std::string(63, '\n') + "sheet 2\n" + margin +
         "P.S. Thanks!\n" + std::string(65, '\n');
}

// What LPT1 received in one session of its own (one session runs at a time).
template <typename Keys>
std::string stream_of(char printer_type, Keys keys) {
  Session s(SessionOptions{.printer_type = printer_type});
  keys(s);
  return s.printed(LPT1);
}

}  // namespace

TEST(PaperAcceptance, SameTextMakesTheSamePaperInEveryModeOnEitherPrinter) {
  struct Way {
    const char* name;
    char printer_type;
    bool character_mode;
  };
  const Way ways[] = {
      {"Line mode, dot matrix", 'D', false},
      {"Line mode, letter quality", 'L', false},
      {"Character mode, dot matrix", 'D', true},
      {"Character mode, letter quality", 'L', true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Session s(SessionOptions{.printer_type = way.printer_type});
    if (way.character_mode) s.key(F3);
    type_the_letter(s);
    EXPECT_EQ(paper_text_of(s.printed(LPT1)), the_letter());
  }
}

TEST(PaperAcceptance, DotMatrixRepositioningLeavesNoMarkButMovesTheWire) {
  // The dot-matrix stream is far longer (a carriage return and blanks after every
  // character), yet strikes nothing more than the letter-quality one.
  auto type_abc = [](Session& s) { s.key(F3).type("abc"); };
  std::string dot_stream = stream_of('D', type_abc);
  std::string letter_stream = stream_of('L', type_abc);
  EXPECT_GT(dot_stream.size(), letter_stream.size());
  EXPECT_EQ(paper_text_of(dot_stream), paper_text_of(letter_stream));
  paper::PaperModel model;
  model.feed(dot_stream);
  EXPECT_EQ(paper::line_text(model.sheet(0).lines[0]), "         abc");
  EXPECT_EQ(model.head().column, 12);  // the head waits where the next character goes
}

TEST(PaperAcceptance, SwitchingToCharacterModeMidLineKeepsTheLineWhole) {
  std::string whole = stream_of('D', [](Session& s) { s.type("half and half").key(ENTER); });
  std::string switched =
      stream_of('D', [](Session& s) { s.type("half ").key(F3).type("and half").key(ENTER); });
  EXPECT_EQ(paper_text_of(switched), paper_text_of(whole));
  EXPECT_NE(paper_text_of(whole).find("         half and half\n"), std::string::npos);
}

TEST(PaperAcceptance, PrintedManualMakesSevenSheetsOfItsText) {
  std::filesystem::path build_dir = RIBBONET_BUILD_DIR;
  std::filesystem::path manual = build_dir / "RIBBONET.PRN";
  if (!std::filesystem::exists(manual)) GTEST_SKIP() << manual << " is not built yet";
  std::ifstream in(manual, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  // The manual's own lines up to its end-of-text byte, as a reader sees them.
  std::vector<std::string> lines;
  std::string text = bytes.substr(0, bytes.find('\x7f'));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    for (std::size_t i = start; i < end; ++i)
      paper::append_character(line, static_cast<std::uint8_t>(text[i]));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    start = end + 2;
  }

  // The program opens the file by its name in the current directory.
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(build_dir);
  std::string printed;
  {
    Session s;
    s.key(F2).key(F3);
    for (int pause = 0;
         pause < 20 && s.text(8, 18, 42) == "Press ENTER to continue printing next page"; ++pause)
      s.key(ENTER);
    printed = s.printed(LPT1);
  }
  std::filesystem::current_path(here);

  paper::PaperModel model;
  model.feed(printed);
  ASSERT_EQ(model.sheet_count(), 7);
  for (int sheet = 0; sheet < 7; ++sheet)
    for (int line = 0; line < paper::SHEET_LINES; ++line) {
      std::size_t index = static_cast<std::size_t>(sheet * paper::SHEET_LINES + line);
      SCOPED_TRACE("sheet " + std::to_string(sheet + 1) + " line " + std::to_string(line + 1));
      EXPECT_EQ(paper::line_text(model.sheet(sheet).lines[line]),
                index < lines.size() ? lines[index] : "");
    }
}
