// The printer settings kept in the program's own file: where they lie in it, the marker that
// guards every write, and the failures that leave the file alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "command_output.h"
#include "platform/linux/system/own_executable.h"
#include "platform/linux/system/settings_file.h"
#include "program_copy.h"
#include "session.h"
#include "settings/save_settings.h"

using namespace ribbonet;

using namespace keys;
namespace fs = std::filesystem;

namespace {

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

std::string attribute(const fs::path& file, const char* name) {
  char value[256];
  ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
  return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

// cap_net_bind_service, permitted and effective, as the kernel stores a file capability.
const std::string CAPABILITY(
    "\x01\x00\x00\x02\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00",
    20);

bool replace_settings_bytes(const char* bytes) {
  platform::RawFile file = platform::open_settings_file("RIBBONET.EXE");
  bool done = file.access != platform::FileAccess::None &&
              platform::replace_file_bytes(file, "RIBBONET.EXE", settings_file_offset(2), bytes, 2);
  platform::close_file(file);
  return done;
}

std::vector<std::string> entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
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
  EXPECT_EQ(state.printer.printer_type, 'L');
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
      {"a text file with the marker at the place",
       [](ProgramCopy& c) {
         std::string text(fs::file_size(c.file()), 'x');
         text.replace(static_cast<std::size_t>(settings_file_offset(0)), 4, "RB0D");
         ProgramCopy::write(c.file(), text);
       }},
      {"another build: the marker in place, other code",
       [](ProgramCopy& c) {
         std::string bytes = ProgramCopy::read(c.file());
         auto code =
             reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(&save_settings));
         long at = platform::own_image_file_offset(code);
         ASSERT_GT(at, 0);
         bytes[static_cast<std::size_t>(at)] ^= 1;
         ProgramCopy::write(c.file(), bytes);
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
    EXPECT_EQ(state.printer.printer_type, 'L');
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

TEST(SettingsStore, TheProgramsOwnFileIsTheOneItRunsFrom) {
  char name[platform::FILE_NAME_BYTES];
  ASSERT_TRUE(platform::own_file_name(name, sizeof name));
  EXPECT_EQ(fs::path(name), fs::canonical("/proc/self/exe"));
  EXPECT_FALSE(platform::own_file_name(name, 4));  // no room: no name rather than part of one
}

TEST(SettingsStore, TheCopyKeepsEverythingButTheTwoBytes) {
  ProgramCopy copy;
  const char* name = "RIBBONET.EXE";
  bool privileged = ::geteuid() == 0;
  if (privileged) {
    ASSERT_EQ(::chown(name, 4242, 4343), 0);  // another user's file
  }
  ASSERT_EQ(::chmod(name, 04751), 0);
  ASSERT_EQ(::setxattr(name, "user.note", "kept", 4, 0), 0);
  if (privileged) {
    ASSERT_EQ(::setxattr(name, "security.capability", CAPABILITY.data(), 20, 0), 0);
  }
  struct stat before;
  ASSERT_EQ(::stat(name, &before), 0);
  std::string bytes_before = ProgramCopy::read(copy.file());
  int original = ::open(name, O_RDONLY | O_CLOEXEC);  // the file that is replaced

  ASSERT_TRUE(replace_settings_bytes("3L"));
  struct stat after;
  ASSERT_EQ(::stat(name, &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the name
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(attribute(copy.file(), "user.note"), "kept");
  if (privileged) {
    EXPECT_EQ(attribute(copy.file(), "security.capability"), CAPABILITY);
  }
  EXPECT_EQ(differences(bytes_before, ProgramCopy::read(copy.file())),
            expected_change(settings_file_offset(0), '3', 'L'));
  // The old file, still open, kept its bytes: nothing was written into it.
  std::string old(bytes_before.size(), 0);
  EXPECT_EQ(::pread(original, old.data(), old.size(), 0), static_cast<ssize_t>(old.size()));
  EXPECT_EQ(old, bytes_before);
  ::close(original);
  EXPECT_EQ(only_entry(copy.directory()), copy.file());

  // Past the end of the file there is nothing to change, and nothing is left behind.
  platform::RawFile file = platform::open_settings_file(name);
  EXPECT_FALSE(platform::replace_file_bytes(file, name, static_cast<long>(bytes_before.size()) - 1,
                                            "3L", 2));
  platform::close_file(file);
  EXPECT_EQ(only_entry(copy.directory()), copy.file());
}

TEST(SettingsStore, AFileWithTwoNamesIsChangedInPlaceOrNotAtAll) {
  ProgramCopy copy;
  fs::path other = copy.directory() / "other name";
  fs::create_hard_link(copy.file(), other);
  std::string before = ProgramCopy::read(copy.file());
  // A copy would leave the other name with the old bytes.
  EXPECT_FALSE(replace_settings_bytes("3L"));
  EXPECT_EQ(ProgramCopy::read(copy.file()), before);
  EXPECT_EQ(entries(copy.directory()), (std::vector<std::string>{"RIBBONET.EXE", "other name"}));
  // In place, both names see the change.
  Session s;
  choose_com2_letter_quality(s);
  EXPECT_EQ(s.row(20), std::string(80, ' '));
  s.settle();
  std::string after = ProgramCopy::read(copy.file());
  EXPECT_EQ(differences(before, after), expected_change(settings_file_offset(0), '4', 'L'));
  EXPECT_EQ(ProgramCopy::read(other), after);
  EXPECT_EQ(fs::hard_link_count(copy.file()), 2u);
}

TEST(SettingsStore, AWriteInPlaceKeepsTheFileCapability) {
  // The kernel drops a file's capability when it is written; the save puts it back.
  if (::geteuid() != 0) GTEST_SKIP() << "setting a file capability needs the privilege";
  ProgramCopy copy;
  ASSERT_EQ(::setxattr("RIBBONET.EXE", "security.capability", CAPABILITY.data(), 20, 0), 0);
  Session s;
  choose_com2_letter_quality(s);
  EXPECT_EQ(s.row(20), std::string(80, ' '));
  s.settle();
  EXPECT_EQ(attribute(copy.file(), "security.capability"), CAPABILITY);
  EXPECT_EQ(ProgramCopy::read(copy.file()).substr(settings_file_offset(2), 2), "4L");
}

TEST(SettingsStore, ACopyLeftByAKilledSaveGoesAtTheNextSave) {
  ProgramCopy copy;
  const char* left = ".RIBBONET.EXE.Ab12Cd";    // a save killed before its rename
  const char* in_use = ".RIBBONET.EXE.Zz9Yy8";  // another save under way holds its lock
  const char* not_ours[] = {".RIBBONET.EXE.Ab12Cde", "RIBBONET.EXE.Ab12Cd", ".OTHER.EXE.Ab12Cd"};
  ProgramCopy::write(copy.directory() / left, "half a copy");
  ProgramCopy::write(copy.directory() / in_use, "a copy being written");
  for (const char* name : not_ours) ProgramCopy::write(copy.directory() / name, "someone's");
  int held = ::open(in_use, O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(replace_settings_bytes("3L"));
  std::vector<std::string> expected = {".OTHER.EXE.Ab12Cd", ".RIBBONET.EXE.Ab12Cde",
                                       ".RIBBONET.EXE.Zz9Yy8", "RIBBONET.EXE",
                                       "RIBBONET.EXE.Ab12Cd"};
  EXPECT_EQ(entries(copy.directory()), expected);
  ::close(held);
  // Its saver gone, the next save removes that one too.
  ASSERT_TRUE(replace_settings_bytes("4D"));
  expected.erase(expected.begin() + 2);
  EXPECT_EQ(entries(copy.directory()), expected);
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

// Run only by the next test, under strace, with every flush to disk failing.
TEST(SettingsStore, DISABLED_InPlaceSaveWithAFailingFlush) {
  ProgramCopy copy;
  std::string before = ProgramCopy::read(copy.file());
  Session s;
  choose_com2_letter_quality(s);
  EXPECT_EQ(s.text(20, 4, 72), COULD_NOT_SAVE);
  s.type("x").settle();
  EXPECT_EQ(ProgramCopy::read(copy.file()), before);  // the two bytes were taken back
}

TEST(SettingsStore, AFailedFlushInPlaceIsAFailedSave) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
  std::string command =
      "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=fsync "
      "-e inject=fsync:error=EIO " +
      fs::canonical("/proc/self/exe").string() +
      " --gtest_also_run_disabled_tests"
      " --gtest_filter=SettingsStore.DISABLED_InPlaceSaveWithAFailingFlush 2>&1";
  std::string output;
  int status = run_command(command, output);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}
