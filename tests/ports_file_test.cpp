// The ports files (the user's over the system's, the environment over both, a line that cannot
// be read named by its file and number) and the look at a port's target that --ports takes.
#include "platform/linux/ports/ports_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/ports/port_probe.h"
#include "platform/linux/ports/port_target.h"
#include "platform/linux/system/user_settings_file.h"
#include "tests/loopback_listener.h"

using platform::PortTrouble;
using platform::TargetSource;

namespace {

// These ten names cover the target and the status of all five ports. A variable set in the shell
// that runs the tests would outrank the files under test, so a variable for a further port has to
// be added here too.
const char* const PORT_VARIABLES[] = {
    "RIBBONET_LPT1",        "RIBBONET_LPT2",        "RIBBONET_LPT3",        "RIBBONET_COM1",
    "RIBBONET_COM2",        "RIBBONET_LPT1_STATUS", "RIBBONET_LPT2_STATUS", "RIBBONET_LPT3_STATUS",
    "RIBBONET_COM1_STATUS", "RIBBONET_COM2_STATUS"};

// Gives each test an empty folder of its own and no port variables. The loaded files and the
// environment belong to the whole process, so both are put back after a test; otherwise the next
// one would resolve its ports from leftovers.
class PortsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : PORT_VARIABLES) unsetenv(name);
    char pattern[] = "/tmp/ribbonet-ports-file-XXXXXX";
    // mkdtemp writes the final name over the X's, which is why the pattern is a writable array and
    // not a pointer to a literal. If it fails, the test body is skipped.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    for (const char* name : PORT_VARIABLES) unsetenv(name);
    char error[256];
    // The loaded files are not held by the fixture: resolve_target() is given a slot number and
    // nothing else, and finds them by itself. Loading two empty paths replaces what the test
    // loaded.
    platform::load_ports_files("", "", error, sizeof error);  // nothing loaded, as at start
    std::filesystem::remove_all(dir);
  }

  std::string write(const char* name, const std::string& text) const {
    std::string path = dir + "/" + name;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its path is returned. An existing file of that name is replaced, and the length comes
    // from the string, so NUL bytes are written as well.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The error for a file of `text`, or "" when it reads.
  std::string error_for(const std::string& text) const {
    // Each call writes over the same file, so the expected messages can all begin with the one
    // path, dir + "/ports".
    std::string path = write("ports", text);
    platform::PortsFile file;
    char error[8192] = "";
    // The message is copied into the returned string before the local buffer goes.
    return platform::read_ports_file(path.c_str(), file, error, sizeof error) ? "" : error;
  }

  std::string dir;
};

TEST_F(PortsFileTest, ALineThatCannotBeReadNamesTheFileTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* expected;  // after "FILE, "
  };
  const Case cases[] = {
      {"LPT1 /dev/lp0\n", "line 1: no '=' in the line (write it as LPT1 = TARGET)"},
      {"# printers\n\nLPT4 = /dev/lp3\n", "line 3: unknown port 'LPT4'"},
      {"PRINTER = /dev/lp0\n", "line 1: unknown port 'PRINTER'"},
      {"LPT1 =\n", "line 1: nothing after '=' for LPT1"},
      {"COM1 = socket://\n", "line 1: 'socket://' cannot be used as a target for COM1"},
      {"COM1 = socket://printer.lan:99999\n", "line 1: 'socket://printer.lan:99999' cannot"},
      {"LPT1 = /a\nlpt1 = /b\n", "line 2: lpt1 is set twice (first on line 1)"},
      {"LPT1_STATUS = maybe\n", "line 1: LPT1_STATUS can be 'ignore' or 'trust', not 'maybe'"},
      {"LPT1_STATUS = ignore\nLPT1_STATUS = trust\n", "line 2: LPT1_STATUS is set twice"},
      {"# office\nLPT2 = /dev/lp1 codepage=999\n", "line 2: LPT2: unknown code page 999 (the"},
      {"LPT1 = /a?codepage=850 codepage=852\n", "line 1: LPT1: codepage= takes one number"},
      {"COM1 = socket://p.lan?codepage=x\n", "line 1: COM1: codepage= takes one number"},
  };
  for (const Case& c : cases) {
    std::string error = error_for(c.text);
    // rfind(..., 0) == 0 asks whether the error begins with the expected text, so a case may stop
    // before the end of a long message.
    EXPECT_EQ(error.rfind(dir + "/ports, " + c.expected, 0), 0u) << c.text << " gave: " << error;
  }
  // A line longer than any target is refused, not cut.
  std::string error = error_for("LPT1 = /" + std::string(platform::PORT_PATH_SIZE + 200, 'x'));
  EXPECT_EQ(error, dir + "/ports, line 1: the line is too long");
}

TEST_F(PortsFileTest, CommentsBlanksAndAnyCaseAreReadAndAMissingFileNamesNothing) {
  // A # opens a comment at the start of a line or after a blank, as behind printer.lan; inside a
  // word, as in blanks#2.prn, it belongs to the target. Blanks within a target are kept, while
  // those around it and the carriage return are dropped.
  std::string path = write("ports",
                           "# the office\r\n"
                           "   \t\n"
                           "  lpt1\t=  cups:office  \r\n"
                           "COM1 = socket://printer.lan  # the one by the door\n"
                           "Lpt2_Status = ignore\n"
                           "LPT3 = /tmp/a file with blanks#2.prn");  // no newline at the end
  platform::PortsFile file;
  char error[8192] = "";
  ASSERT_TRUE(platform::read_ports_file(path.c_str(), file, error, sizeof error)) << error;
  EXPECT_STREQ(file.ports[0].target, "cups:office");
  EXPECT_EQ(file.ports[0].target_line, 3);
  EXPECT_STREQ(file.ports[3].target, "socket://printer.lan");
  EXPECT_EQ(file.ports[1].status, platform::StatusSetting::Ignore);
  EXPECT_EQ(file.ports[1].target_line, 0);
  EXPECT_STREQ(file.ports[2].target, "/tmp/a file with blanks#2.prn");
  EXPECT_EQ(file.ports[4].target_line, 0);

  // A missing file counts as a success, told from a file that was read by its empty path. The same
  // struct is passed again, so the path of the earlier read must not survive in it.
  EXPECT_TRUE(platform::read_ports_file((dir + "/none").c_str(), file, error, sizeof error));
  EXPECT_STREQ(file.path, "");
  // A file that is there but cannot be read is no missing file.
  EXPECT_FALSE(platform::read_ports_file(dir.c_str(), file, error, sizeof error));
  EXPECT_EQ(std::string(error), dir + " is not used: it is a folder, not a regular file");
}

TEST_F(PortsFileTest, TheEnvironmentStandsOverTheUsersFileAndTheUsersOverTheSystems) {
  std::string user = write("user", "LPT1 = /u/lpt1\nLPT2 = /u/lpt2\nCOM1_STATUS = trust\n");
  std::string system = write("system",
                             "LPT1 = /s/lpt1\nLPT2 = /s/lpt2\nLPT3 = /s/lpt3\n"
                             "COM1_STATUS = ignore\nCOM2_STATUS = ignore\nLPT1_STATUS = ignore\n");
  char error[8192] = "";
  ASSERT_TRUE(platform::load_ports_files(user.c_str(), system.c_str(), error, sizeof error));
  // Set after the files are loaded and still obeyed: the environment is not fixed at load time.
  setenv("RIBBONET_LPT1", "/e/lpt1", 1);
  setenv("RIBBONET_LPT1_STATUS", "trust", 1);

  struct Case {
    int slot;
    const char* path;
    TargetSource source;
    int line;
    bool trusted;
  };
  // Target and status are settled separately. COM1 has its status in both files, where the user's
  // trust beats the system's ignore, yet its target stays the default. COM2 takes ignore from the
  // system's file. LPT2 and LPT3 have no status anywhere and come out trusted.
  const Case cases[] = {
      {0, "/e/lpt1", TargetSource::Environment, 0, true},
      {1, "/u/lpt2", TargetSource::UserFile, 2, true},
      {2, "/s/lpt3", TargetSource::SystemFile, 3, true},
      {3, "/dev/ttyS0", TargetSource::Default, 0, true},
      {4, "/dev/ttyS1", TargetSource::Default, 0, false},
  };
  for (const Case& c : cases) {
    platform::PortTarget target = platform::resolve_target(c.slot);
    EXPECT_STREQ(target.path, c.path) << platform::port_name(c.slot);
    EXPECT_EQ(target.source, c.source) << platform::port_name(c.slot);
    EXPECT_EQ(target.source_line, c.line) << platform::port_name(c.slot);
    EXPECT_EQ(target.status_trusted, c.trusted) << platform::port_name(c.slot);
  }
  EXPECT_STREQ(platform::loaded_user_ports_file().path, user.c_str());
  EXPECT_STREQ(platform::loaded_system_ports_file().path, system.c_str());

  // A bad line in either file is an error, and nothing of the files is kept.
  std::string bad = write("bad", "LPT1 = /b\nCOM3 = /b\n");
  // The user's file is good here; the system's alone makes the load fail, and the message names
  // the file at fault.
  EXPECT_FALSE(platform::load_ports_files(user.c_str(), bad.c_str(), error, sizeof error));
  EXPECT_EQ(std::string(error).rfind(bad + ", line 2: unknown port 'COM3'", 0), 0u) << error;
}

TEST_F(PortsFileTest, TheUsersFileLiesInTheUsersConfigurationFolder) {
  char folder[4096], path[4096];
  ASSERT_TRUE(platform::user_config_folder(folder, sizeof folder));
  platform::user_ports_file_path(path, sizeof path);
  // Compared with the folder the program itself finds, so the test does not depend on where the
  // configuration of the user running it lies.
  EXPECT_EQ(std::string(path), std::string(folder) + "/ribbonette/ports");
}

// A file that would make the start wait, or that another may have written, is refused at
// once with the reason; a NUL byte is said as what it is, with its line.
TEST_F(PortsFileTest, AFileNotToBeTrustedOrNoTextIsRefusedWithTheReason) {
  std::string fifo = dir + "/fifo";
  // Opening a FIFO for reading normally waits for a writer, and none comes here: a reader that
  // opened it plainly would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string shared = write("shared", "LPT1 = /tmp/x\n");
  // The mode is set with chmod because the umask takes bits away from a newly created file but not
  // from this call.
  ASSERT_EQ(chmod(shared.c_str(), 0666), 0);
  std::string group = write("group", "LPT1 = /tmp/x\n");
  // Write permission for the group alone is enough for a refusal.
  ASSERT_EQ(chmod(group.c_str(), 0620), 0);
  std::string nuls = write("nuls", std::string(64, '\0'));
  // The length is given because a plain literal would end at its NUL: 14 bytes for the first line
  // and 12 for the second make 26.
  std::string nul_in_line = write("nul_in_line", std::string("LPT1 = /tmp/x\nLPT2 = /a\0b\n", 26));
  // This line is both too long and holds a NUL at its very end; the NUL is the reason to be
  // reported.
  std::string long_with_nul =
      write("long_with_nul", "LPT1 = /" + std::string(platform::PORT_PATH_SIZE + 200, 'x') + '\0');
  struct Case {
    std::string path, expected;
  };
  std::vector<Case> cases = {
      {fifo, fifo + " is not used: it is a FIFO, not a regular file"},
      {shared, shared + " is not used: others may write it"},
      {group, group + " is not used: others may write it"},
      {nuls, nuls + ", line 1: the line holds a NUL byte (this is no text file)"},
      {nul_in_line, nul_in_line + ", line 2: the line holds a NUL byte (this is no text file)"},
      {long_with_nul, long_with_nul + ", line 1: the line holds a NUL byte (this is no text file)"},
  };
  // Only root can give a file away, so this case is left out for an ordinary user.
  if (geteuid() == 0) {
    std::string theirs = write("theirs", "LPT1 = /etc/passwd\n");
    ASSERT_EQ(chown(theirs.c_str(), 4242, 4242), 0);
    cases.push_back(
        {theirs, theirs + " is not used: it belongs to another user, neither you nor root"});
  }
  for (const Case& c : cases) {
    platform::PortsFile file;
    char error[8192] = "";
    EXPECT_FALSE(platform::read_ports_file(c.path.c_str(), file, error, sizeof error)) << c.path;
    EXPECT_EQ(std::string(error), c.expected);
    // Several of these files hold a good LPT1 line, in nul_in_line even ahead of the bad one, and
    // still no target may be left in the result.
    EXPECT_STREQ(file.ports[0].target, "");
  }
}

// What --ports finds behind a target, without making a file or sending a byte.
TEST_F(PortsFileTest, TheLookAtATargetSaysWhyItWouldNotPrint) {
  std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string file = write("paper.prn", "");
  std::string locked = write("locked.prn", "");
  chmod(locked.c_str(), 0400);
  int bound = 0;
  // Port 0 lets the system pick a free port, which comes back in bound.
  int listener = listen_on_loopback("127.0.0.1", 0, bound);
  ASSERT_GE(listener, 0);
  int closed_port = 0;
  // Opened and closed at once to learn a port number on which nothing listens any more.
  close(listen_on_loopback("127.0.0.1", 0, closed_port));

  struct Case {
    std::string target;
    TargetSource source;
    PortTrouble expected;
  };
  // The source matters for a file that does not exist: new.prn is fine when the user named it, but
  // a missing default is a missing device. A missing name under /dev is a missing device even when
  // the user gave it, and so is a file in a folder that does not exist.
  const Case cases[] = {
      {file, TargetSource::UserFile, PortTrouble::None},
      {dir + "/new.prn", TargetSource::Environment, PortTrouble::None},  // made at the first byte
      {dir + "/new.prn", TargetSource::Default, PortTrouble::NoSuchDevice},
      {dir + "/none/new.prn", TargetSource::UserFile, PortTrouble::NoSuchDevice},
      {"/dev/ribbonet-no-such-printer", TargetSource::Environment, PortTrouble::NoSuchDevice},
      {dir, TargetSource::UserFile, PortTrouble::UnusableTarget},
      {fifo, TargetSource::UserFile, PortTrouble::NoReader},
      {"socket://127.0.0.1:" + std::to_string(bound), TargetSource::UserFile, PortTrouble::None},
      {"socket://127.0.0.1:" + std::to_string(closed_port), TargetSource::UserFile,
       PortTrouble::HostUnreachable},
      {"socket://", TargetSource::Environment, PortTrouble::UnusableTarget},
  };
  for (const Case& c : cases) {
    platform::PortTarget target{};
    platform::parse_target(c.target.c_str(), target);
    target.source = c.source;
    target.status_trusted = true;
    // The second probe runs only when the check fails, to put the trouble into words.
    EXPECT_EQ(platform::probe_target(target, "LPT1"), c.expected)
        << c.target << ": " << platform::trouble_text(platform::probe_target(target, "LPT1"));
  }
  // Permission bits do not hold root back, so the read-only file would show no trouble there.
  if (geteuid() != 0) {  // root may write anything
    platform::PortTarget target{};
    platform::parse_target(locked.c_str(), target);
    target.source = TargetSource::UserFile;
    EXPECT_EQ(platform::probe_target(target, "LPT1"), PortTrouble::PermissionDenied);
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/new.prn")) << "a look made the file";

  // A FIFO with a reader takes bytes.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  platform::PortTarget target{};
  platform::parse_target(fifo.c_str(), target);
  target.status_trusted = true;
  EXPECT_EQ(platform::probe_target(target, "LPT1"), PortTrouble::None);
  close(reader);
  close(listener);
}

}  // namespace
