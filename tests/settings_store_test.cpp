// The printer settings kept in the program's own file: where they lie in it, the marker that
// guards every write, and the failures that leave the file alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/program_state.h"
#include "platform/own_executable.h"
#include "program_copy.h"
#include "session.h"
#include "settings/save_settings.h"

using namespace keys;
namespace fs = std::filesystem;

namespace {

const std::string COULD_NOT_SAVE =
    "Couldn't make changes to file RIBBONET.EXE.  Press any key to continue: ";

// The positions where two files of the same length differ.
std::string differences(const std::string& a, const std::string& b) {
  std::string out;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) out += std::to_string(i) + ":" + b[i] + " ";
  return out;
}

std::string expected_change(long offset, char port, char letter) {
  return std::to_string(offset + 2) + ":" + port + " " + std::to_string(offset + 3) + ":" + letter +
         " ";
}

// Accepts the dialog with COM2 and the letter-quality printer.
void choose_com2_letter_quality(Session& s) {
  s.key(F7).type("L").type("COM2").key(ENTER);
}

fs::path only_entry(const fs::path& directory) {
  fs::path found;
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    found = entry.path();
    ++count;
  }
  return count == 1 ? found : fs::path{};
}

}  // namespace

TEST(SettingsStore, BlockLiesWhereTheOffsetSays) {
  long offset = settings_file_offset(0);
  ASSERT_GT(offset, 0);
  EXPECT_EQ(settings_file_offset(3), offset + 3);
  std::string self = ProgramCopy::read("/proc/self/exe");
  ASSERT_GT(self.size(), static_cast<std::size_t>(offset + 4));
  EXPECT_EQ(self.substr(offset, 4), "RB0D");  // the values the build gives a fresh copy
  // Zeroed memory has no place in the file.
  static char not_in_the_file[64];
  EXPECT_EQ(platform::own_image_file_offset(not_in_the_file), -1);
}

TEST(SettingsStore, SaveChangesExactlyTheTwoBytes) {
  ProgramCopy copy;
  std::string before = ProgramCopy::read(copy.file());
  Session s;
  choose_com2_letter_quality(s);
  EXPECT_EQ(s.row(20), std::string(80, ' '));  // no complaint
  s.settle();
  std::string after = ProgramCopy::read(copy.file());
  ASSERT_EQ(after.size(), before.size());
  long offset = settings_file_offset(0);
  EXPECT_EQ(differences(before, after), expected_change(offset, '4', 'L'));
  EXPECT_EQ(only_entry(copy.directory()), copy.file());
  // The block in memory keeps the printer kind of this start: it was read once, at start.
  EXPECT_EQ(settings_block.stored_printer_type, 'D');
  // Accepted again unchanged, the save is made again and the file stays as it is.
  s.key(F7).key(ENTER).key(ENTER);
  s.settle();
  EXPECT_EQ(ProgramCopy::read(copy.file()), after);
  // PRN is kept by its own code.
  s.key(F7).key(ENTER).type("PRN").key(ENTER);
  s.settle();
  EXPECT_EQ(differences(before, ProgramCopy::read(copy.file())), expected_change(offset, '5', 'L'));
}

TEST(SettingsStore, NextStartUsesTheSavedSettings) {
  // A start with the bytes a save left behind: the dialog shows them, printing goes there.
  Session s({.port_code = '4', .printer_type = 'L'});
  s.type("hi").key(ENTER);
  EXPECT_EQ(s.printed(COM2), "         hi\r\n");
  s.settle();
  EXPECT_EQ(state.printer_type, 'L');
  s.key(F7);
  EXPECT_EQ(s.text(23, 42, 5), "COM2 ");
  EXPECT_EQ(s.cell(18, 62), 'L');
}

struct RefusedFile {
  const char* name;
  void (*prepare)(ProgramCopy& copy);
};

TEST(SettingsStore, FilesThatAreNotThisBuildAreLeftAlone) {
  const RefusedFile cases[] = {
      {"no such file", [](ProgramCopy& c) { fs::remove(c.file()); }},
      {"another program",
       [](ProgramCopy& c) {
         fs::copy_file("/bin/sh", c.file(), fs::copy_options::overwrite_existing);
       }},
      {"too short",
       [](ProgramCopy& c) {
         std::string bytes = ProgramCopy::read(c.file());
         ProgramCopy::write(c.file(), bytes.substr(0, settings_file_offset(1)));
       }},
      {"other marker",
       [](ProgramCopy& c) {
         std::string bytes = ProgramCopy::read(c.file());
         bytes[settings_file_offset(1)] = 'X';
         ProgramCopy::write(c.file(), bytes);
       }},
      {"read-only file",
       [](ProgramCopy& c) {
         fs::permissions(c.file(), fs::perms::owner_read | fs::perms::group_read);
       }},
      {"a directory of that name",
       [](ProgramCopy& c) {
         fs::remove(c.file());
         fs::create_directory(c.file());
       }},
  };
  for (const RefusedFile& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramCopy copy;
    c.prepare(copy);
    bool is_file = fs::is_regular_file(copy.file());
    std::string before = is_file ? ProgramCopy::read(copy.file()) : "";
    auto permissions =
        fs::exists(copy.file()) ? fs::status(copy.file()).permissions() : fs::perms::none;
    Session s;
    choose_com2_letter_quality(s);
    EXPECT_EQ(s.text(20, 4, 72), COULD_NOT_SAVE);
    EXPECT_EQ(s.text(20, 0, 4), "    ");
    EXPECT_EQ(s.cursor_row(), 20);
    EXPECT_EQ(s.cursor_column(), 76);
    EXPECT_EQ(s.row(18), std::string(80, ' '));
    EXPECT_EQ(s.row(23), std::string(80, ' '));
    s.type("x");  // any key goes on; it is not typed
    EXPECT_EQ(s.text(22, 0, 2), "F1");
    EXPECT_EQ(s.row(15), std::string(80, ' '));
    // The choice holds for this run.
    s.type("hi").key(ENTER);
    EXPECT_EQ(s.printed(COM2), "         hi\r\n");
    s.settle();
    EXPECT_EQ(state.printer_type, 'L');
    if (is_file) {
      EXPECT_EQ(ProgramCopy::read(copy.file()), before);
      EXPECT_EQ(fs::status(copy.file()).permissions(), permissions);
    }
    // Nothing was left beside the file.
    int entries = 0;
    for ([[maybe_unused]] const fs::directory_entry& e : fs::directory_iterator(copy.directory()))
      ++entries;
    EXPECT_EQ(entries, fs::exists(copy.file()) ? 1 : 0);
  }
}

TEST(SettingsStore, ReplacingThroughACopyKeepsTheRestOfTheFile) {
  ProgramCopy copy;
  fs::permissions(copy.file(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_exec);
  auto permissions = fs::status(copy.file()).permissions();
  std::string before = ProgramCopy::read(copy.file());
  // A second name for the original shows whether the bytes went into it or into a new file.
  fs::create_hard_link(copy.file(), copy.directory() / "original");
  long offset = settings_file_offset(2);
  platform::RawFile file = platform::open_settings_file("RIBBONET.EXE");
  ASSERT_NE(file.access, platform::FileAccess::None);
  EXPECT_TRUE(platform::replace_file_bytes(file, "RIBBONET.EXE", offset, "3L", 2));
  platform::close_file(file);
  std::string after = ProgramCopy::read(copy.file());
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(differences(before, after), expected_change(offset - 2, '3', 'L'));
  EXPECT_EQ(ProgramCopy::read(copy.directory() / "original"), before);
  EXPECT_EQ(fs::status(copy.file()).permissions(), permissions);
  fs::remove(copy.directory() / "original");
  EXPECT_EQ(only_entry(copy.directory()), copy.file());

  // Past the end of the file there is nothing to change, and nothing is left behind.
  file = platform::open_settings_file("RIBBONET.EXE");
  EXPECT_FALSE(platform::replace_file_bytes(file, "RIBBONET.EXE",
                                            static_cast<long>(after.size()) - 1, "3L", 2));
  platform::close_file(file);
  EXPECT_EQ(ProgramCopy::read(copy.file()), after);
  EXPECT_EQ(only_entry(copy.directory()), copy.file());
}

TEST(SettingsStore, ReplacingFailsInADirectoryThatTakesNoFiles) {
  ProgramCopy copy;
  std::string before = ProgramCopy::read(copy.file());
  platform::RawFile file = platform::open_settings_file("RIBBONET.EXE");
  fs::permissions(copy.directory(), fs::perms::owner_read | fs::perms::owner_exec);
  // The superuser can write into any directory; the refusal is then not to be had.
  bool privileged = ProgramCopy::write_probe(copy.directory() / "probe");
  if (privileged) {
    platform::close_file(file);
    fs::remove(copy.directory() / "probe");
    GTEST_SKIP() << "running with the right to write into read-only directories";
  }
  EXPECT_FALSE(
      platform::replace_file_bytes(file, "RIBBONET.EXE", settings_file_offset(2), "3L", 2));
  platform::close_file(file);
  EXPECT_EQ(ProgramCopy::read(copy.file()), before);
  EXPECT_EQ(only_entry(copy.directory()), copy.file());
}
