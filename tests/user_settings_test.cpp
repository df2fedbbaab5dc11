// The printer settings kept in a file of the user's own where the program's file is not theirs
// to keep them in: which place a save takes, the file's format, what the next start finds, and
// a damaged file passed over.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "platform/linux/system/settings_keeper.h"
#include "platform/linux/system/user_settings_file.h"
#include "program_copy.h"
#include "session.h"
#include "settings/save_settings.h"

using namespace ribbonet;
using namespace keys;
namespace fs = std::filesystem;

namespace {

std::string settings_text(char port, char letter) {
  char text[64];
  std::snprintf(text, sizeof text, "ribbonette settings 1\nport_code=%c\nprinter_type=%c\n", port,
                letter);
  return text;
}

// A copy of the program as RIBBONET.EXE, and the user's settings file two folders below the
// copy's folder (the configuration folder and its ribbonette folder, neither made yet).
struct Places {
  ProgramCopy copy;
  fs::path config = copy.directory() / "config";
  fs::path user_file = config / "ribbonette" / "settings";
  std::string program_before = ProgramCopy::read(copy.file());

  SessionOptions options(bool packaged = false) const {
    return {.user_file = user_file.string(), .packaged = packaged};
  }
  std::string program_now() const { return ProgramCopy::read(copy.file()); }
  void make_program_read_only() const {
    fs::permissions(copy.file(), fs::perms::owner_read | fs::perms::group_read);
  }
  // Nothing but the two files (and their folders) is left where they lie.
  int files_beside_user_file() const {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(user_file.parent_path())) {
      (void)entry;
      ++count;
    }
    return count;
  }
};

void accept_com2_letter_quality(Session& s) {
  s.key(F7).type("L").type("COM2").key(ENTER);
}

fs::perms folder_mode(const fs::path& folder) {
  return fs::status(folder).permissions() & fs::perms::all;
}

}  // namespace

TEST(UserSettings, AProgramFileNotTheUsersSendsTheChoiceToTheUsersFile) {
  struct Case {
    const char* name;
    bool packaged;  // else the program's file is read-only
  };
  for (const Case& c : {Case{"read-only program file", false}, Case{"packaged program", true}}) {
    SCOPED_TRACE(c.name);
    Places places;
    if (!c.packaged) places.make_program_read_only();
    {
      Session s(places.options(c.packaged));
      accept_com2_letter_quality(s);
      EXPECT_EQ(s.row(20), std::string(80, ' '));  // no complaint
      s.settle();
    }
    EXPECT_EQ(places.program_now(), places.program_before);
    EXPECT_EQ(ProgramCopy::read(places.user_file), settings_text('4', 'L'));
    // Folders made for the user alone, and no temporary file left beside the settings.
    EXPECT_EQ(folder_mode(places.config), fs::perms::owner_all);
    EXPECT_EQ(folder_mode(places.user_file.parent_path()), fs::perms::owner_all);
    EXPECT_EQ(places.files_beside_user_file(), 1);

    // The next start stands the user's file over the block the program's file carries.
    Session next(places.options(c.packaged));
    next.type("hi").key(ENTER);
    EXPECT_EQ(next.printed(COM2), "         hi\r\n");
    next.key(F7);
    EXPECT_EQ(next.text(23, 42, 5), "COM2 ");
    EXPECT_EQ(next.cell(18, 62), 'L');
    // Accepted again, with PRN and D: the user's file changes, the program's file does not.
    next.key(ESC).key(F7).type("D").type("PRN").key(ENTER);
    next.settle();
    EXPECT_EQ(ProgramCopy::read(places.user_file), settings_text('5', 'D'));
    EXPECT_EQ(places.program_now(), places.program_before);
  }
}

TEST(UserSettings, TheUsersOwnProgramFileKeepsTheChoiceAndAFileOfTheirsFollows) {
  Places places;
  {
    // No file of the user's own: the program's file alone is written, no folder is made.
    Session s(places.options());
    accept_com2_letter_quality(s);
    s.settle();
    EXPECT_EQ(places.program_now().substr(settings_file_offset(2), 2), "4L");
    EXPECT_FALSE(fs::exists(places.config));
  }
  // A file of the user's own stands over the program's block at the start, so it says the
  // same as the program's file after every save.
  fs::create_directories(places.user_file.parent_path());
  ProgramCopy::write(places.user_file, settings_text('1', 'D'));
  Session s(places.options());
  s.key(F7);
  EXPECT_EQ(s.text(23, 42, 5), "LPT2 ");
  s.key(ENTER).type("COM1").key(ENTER);
  s.settle();
  EXPECT_EQ(places.program_now().substr(settings_file_offset(2), 2), "3D");
  EXPECT_EQ(ProgramCopy::read(places.user_file), settings_text('3', 'D'));
}

TEST(UserSettings, NeitherPlaceWritableGivesTheMessage) {
  Places places;
  places.make_program_read_only();
  // The configuration folder's place is taken by a plain file: nothing can be made below it.
  ProgramCopy::write(places.config, "not a folder");
  Session s(places.options());
  accept_com2_letter_quality(s);
  EXPECT_EQ(s.text(20, 4, 72), COULD_NOT_SAVE);
  s.type("x");
  s.type("hi").key(ENTER);
  EXPECT_EQ(s.printed(COM2), "         hi\r\n");  // the choice holds for this run
  s.settle();
  EXPECT_EQ(places.program_now(), places.program_before);
  EXPECT_EQ(ProgramCopy::read(places.config), "not a folder");
}

TEST(UserSettings, ADamagedFileIsPassedOverUntilTheNextSave) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string good = settings_text('4', 'L');
  const Case cases[] = {
      {"empty", ""},
      {"another format's mark", "ribbonette settings 2\nport_code=4\nprinter_type=L\n"},
      {"a port code out of the table", settings_text('6', 'L')},
      {"a printer letter not L or D", settings_text('4', 'l')},
      {"cut short", good.substr(0, good.size() - 1)},
      {"with more after it", good + "port_code=1\n"},
      {"lines in another order", "ribbonette settings 1\nprinter_type=L\nport_code=4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Places places;
    places.make_program_read_only();
    fs::create_directories(places.user_file.parent_path());
    ProgramCopy::write(places.user_file, c.text);
    // The program's own block is used, the file is left as it was, and it is noted.
    Session s({.port_code = '2', .printer_type = 'D', .user_file = places.user_file.string()});
    s.key(F7);
    EXPECT_EQ(s.text(23, 42, 5), "LPT3 ");
    EXPECT_EQ(s.cell(18, 62), 'D');
    s.key(ESC).settle();
    EXPECT_EQ(ProgramCopy::read(places.user_file), c.text);
    EXPECT_EQ(std::string(s.machine().damaged_user_settings()), places.user_file.string());
    // An accepted dialog writes it anew, and there is nothing left to say.
    s.key(F7).key(ENTER).key(ENTER).settle();
    EXPECT_EQ(ProgramCopy::read(places.user_file), settings_text('2', 'D'));
    EXPECT_EQ(std::string(s.machine().damaged_user_settings()), "");
  }
}

TEST(UserSettings, SomethingElseUnderTheNameIsDamagedAndKept) {
  Places places;
  places.make_program_read_only();
  fs::create_directories(places.user_file);  // a folder where the file should be
  Session s({.port_code = '2', .user_file = places.user_file.string()});
  s.key(F7);
  EXPECT_EQ(s.text(23, 42, 5), "LPT3 ");
  s.key(ENTER).key(ENTER);
  // The folder cannot be replaced by a file: the message, and the folder stays.
  EXPECT_EQ(s.text(20, 4, 72), COULD_NOT_SAVE);
  s.type("x").settle();
  EXPECT_TRUE(fs::is_directory(places.user_file));
  EXPECT_EQ(std::string(s.machine().damaged_user_settings()), places.user_file.string());
}

TEST(UserSettings, TheFileIsFoundFromTheConfigurationFolderOrTheUsersOwnHome) {
  // Folders of the running user's, and a home of another user's (as under sudo -E).
  ProgramCopy place;
  const fs::path mine = place.directory() / "mine", conf = place.directory() / "conf",
                 theirs = place.directory() / "theirs", their_conf = theirs / ".config";
  fs::create_directories(mine);
  fs::create_directories(conf);
  fs::create_directories(their_conf);
  const bool other_owner = ::geteuid() == 0 && ::chown(theirs.c_str(), 4242, 4242) == 0 &&
                           ::chown(their_conf.c_str(), 4242, 4242) == 0;
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::string own_home = entry->pw_dir;
  struct Case {
    std::string xdg;   // "-": unset
    std::string home;  // "-": unset
    std::string expected;
  };
  std::vector<Case> cases = {
      {conf.string(), mine.string(), conf.string() + "/ribbonette/settings"},
      {"-", mine.string(), mine.string() + "/.config/ribbonette/settings"},
      {"", mine.string(), mine.string() + "/.config/ribbonette/settings"},
      {"relative/conf", mine.string(), mine.string() + "/.config/ribbonette/settings"},
      // Not there yet, under a home of the user's own: made at the first save.
      {(mine / "new").string(), mine.string(), (mine / "new").string() + "/ribbonette/settings"},
      {"-", "-", own_home + "/.config/ribbonette/settings"},
  };
  if (other_owner) {
    // Another's HOME, and another's configuration folder, give way to the user's own home.
    cases.push_back({"-", theirs.string(), own_home + "/.config/ribbonette/settings"});
    cases.push_back(
        {their_conf.string(), theirs.string(), own_home + "/.config/ribbonette/settings"});
    cases.push_back(
        {(theirs / "new").string(), theirs.string(), own_home + "/.config/ribbonette/settings"});
  }
  const char* saved_xdg = std::getenv("XDG_CONFIG_HOME");
  const char* saved_home = std::getenv("HOME");
  std::string xdg_before = saved_xdg ? saved_xdg : "", home_before = saved_home ? saved_home : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg + " " + c.home);
    if (c.xdg != "-")
      ::setenv("XDG_CONFIG_HOME", c.xdg.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    if (c.home != "-")
      ::setenv("HOME", c.home.c_str(), 1);
    else
      ::unsetenv("HOME");
    char path[4096];
    ASSERT_TRUE(platform::user_settings_path(path, sizeof path));
    EXPECT_EQ(std::string(path), c.expected);
    char small[8];
    EXPECT_FALSE(platform::user_settings_path(small, sizeof small));
    EXPECT_EQ(small[0], '\0');
  }
  if (saved_xdg)
    ::setenv("XDG_CONFIG_HOME", xdg_before.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  if (saved_home)
    ::setenv("HOME", home_before.c_str(), 1);
  else
    ::unsetenv("HOME");
}

// A save removes the new files that saves killed before their rename left (files of the user's
// own under that pattern only), and makes its own under a name no one else chose.
TEST(UserSettings, ASaveClearsWhatKilledSavesLeft) {
  Places places;
  const fs::path folder = places.user_file.parent_path();
  fs::create_directories(folder);
  for (const char* name : {".settings.Ab12Cd", ".settings.zzzzzz"})
    ProgramCopy::write(folder / name, "ribbonette settings 1\n");
  // Not a leftover's name, and not a file: kept.
  ProgramCopy::write(folder / ".settings.keep", "x");
  fs::create_directory(folder / ".settings.dir123");
  ASSERT_TRUE(platform::write_user_settings(places.user_file.c_str(), {'4', 'L'}));
  EXPECT_EQ(ProgramCopy::read(places.user_file), settings_text('4', 'L'));
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".settings.dir123", ".settings.keep", "settings"}));
}

// A link in the way is followed only when the user made it: one planted by another user (root
// running with that user's HOME) leads the save nowhere, and the file it points to is kept.
TEST(UserSettings, ASaveFollowsNoLinkAnotherUserPlanted) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's takes root to make";
  Places places;
  const fs::path target = places.copy.directory() / "elsewhere";
  fs::create_directories(target);
  ProgramCopy::write(target / "settings", "root's own file\n");
  fs::create_directories(places.config);
  const fs::path link = places.user_file.parent_path();
  fs::create_directory_symlink(target, link);
  ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);
  EXPECT_FALSE(platform::write_user_settings(places.user_file.c_str(), {'4', 'L'}));
  EXPECT_EQ(ProgramCopy::read(target / "settings"), "root's own file\n");
  // The same link made by the user is theirs to make.
  ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
  EXPECT_TRUE(platform::write_user_settings(places.user_file.c_str(), {'4', 'L'}));
  EXPECT_EQ(ProgramCopy::read(target / "settings"), settings_text('4', 'L'));
}

// A settings file that is no regular file, or that another may have written, is not used, and
// the note at the end says why.
TEST(UserSettings, AFileNotToBeTrustedIsPassedOverWithTheReason) {
  Places places;
  const fs::path folder = places.user_file.parent_path();
  fs::create_directories(folder);
  struct Case {
    const char* reason;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"it is a FIFO, not a regular file",
       [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"others may write it",
       [](const fs::path& file) {
         ProgramCopy::write(file, settings_text('4', 'L'));
         fs::permissions(file, fs::perms::all);
       }},
      {"it belongs to another user, neither you nor root",
       [](const fs::path& file) {
         ProgramCopy::write(file, settings_text('4', 'L'));
         ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    if (std::string(c.reason).find("another user") != std::string::npos && ::geteuid() != 0)
      continue;
    fs::remove(places.user_file);
    c.make(places.user_file);
    platform::UserSettings found{};
    const char* reason = nullptr;
    EXPECT_EQ(platform::read_user_settings(places.user_file.c_str(), found, reason),
              platform::UserSettingsFound::Damaged);
    platform::SettingsKeeper keeper;
    platform::KeptSettings kept{'1', 'E'};
    keeper.load(places.user_file.c_str(), kept, [](const platform::KeptSettings&) { return true; });
    EXPECT_EQ(std::string(keeper.damaged()), places.user_file.string());
    ::testing::internal::CaptureStderr();
    keeper.tell_damaged();
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(places.user_file.string() + " was not used: " + c.reason),
              std::string::npos)
        << told;
  }
}
