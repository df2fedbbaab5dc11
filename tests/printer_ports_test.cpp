// The printer ports on real kernel objects made for each test: FIFOs, files, a pseudo-terminal
// as a serial line, /dev/full; and the status decisions for lp and serial printers.
#include "platform/linux/ports/printer_ports.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/linux/ports/port_status.h"
#include "platform/linux/ports/port_target.h"

using platform::PortAnswer;
using platform::PortKind;
using platform::PrinterPorts;

namespace {

constexpr PortAnswer ACCEPTED = PortAnswer::Accepted;
constexpr PortAnswer REFUSED = PortAnswer::Refused;
// Short, so a busy printer does not make the tests slow.
constexpr int TEST_BUSY_WAIT_MS = 50;

const char* const PORT_VARIABLES[] = {
    "RIBBONET_LPT1",        "RIBBONET_LPT2",        "RIBBONET_LPT3",        "RIBBONET_COM1",
    "RIBBONET_COM2",        "RIBBONET_LPT1_STATUS", "RIBBONET_LPT2_STATUS", "RIBBONET_LPT3_STATUS",
    "RIBBONET_COM1_STATUS", "RIBBONET_COM2_STATUS"};

// Reads what arrives on fd until `count` bytes came or a second passed without any.
std::string read_bytes(int fd, std::size_t count) {
  std::string got;
  while (got.size() < count) {
    pollfd watch{fd, POLLIN, 0};
    if (poll(&watch, 1, 1000) <= 0) break;
    char buffer[4096];
    ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - got.size()));
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PrinterPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : PORT_VARIABLES) unsetenv(name);
    char pattern[] = "/tmp/ribbonet-ports-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    for (const char* name : PORT_VARIABLES) unsetenv(name);
    std::filesystem::remove_all(dir);
  }

  std::string path(const char* name) const { return dir + "/" + name; }

  std::string fifo(const char* name) const {
    std::string p = path(name);
    EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
    return p;
  }

  static PortAnswer offer_text(PrinterPorts& ports, PortKind kind, int number,
                               const std::string& text) {
    for (char c : text) {
      if (ports.offer(kind, number, static_cast<std::uint8_t>(c)) == REFUSED) return REFUSED;
    }
    return ACCEPTED;
  }

  std::string dir;
};

TEST(PortStatus, ParallelTakesBytesOnlyWhenSelectedWithoutError) {
  struct Case {
    int status;
    bool ready;
  } cases[] = {
      {0x18, true},  // selected, error line high (no error)
      {0x38, true},  // paper-out line up, yet selected without error: printing goes on
      {0xD8, true},  // busy and acknowledge lines are not consulted
      {0xFF, true},  {0x10, false},  // selected, but the error line is low
      {0x08, false},                 // not selected
      {0x00, false},                 // switched off or no cable
      {0xE7, false},                 // every other line up, none of the two
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::parallel_status_ready(c.status), c.ready) << "status " << c.status;
  }
}

TEST(PortStatus, SerialTakesBytesOnlyWithDataSetReady) {
  EXPECT_TRUE(platform::serial_status_ready(TIOCM_DSR));
  EXPECT_TRUE(platform::serial_status_ready(TIOCM_DSR | TIOCM_CTS | TIOCM_CAR));
  EXPECT_FALSE(platform::serial_status_ready(TIOCM_CTS));  // 0x20 is clear to send, not DSR
  EXPECT_FALSE(platform::serial_status_ready(TIOCM_CAR | TIOCM_RNG | TIOCM_RTS | TIOCM_DTR));
  EXPECT_FALSE(platform::serial_status_ready(0));
}

// Which devices exist is faked; each case lists them.
const char* existing_a = "";
const char* existing_b = "";
bool fake_exists(const char* p) {
  return std::string(p) == existing_a || std::string(p) == existing_b;
}

TEST(PortTargets, DefaultParallelDeviceIsTheFirstThatExists) {
  struct Case {
    int number;
    const char* a;
    const char* b;
    const char* expected;
  } cases[] = {
      {0, "", "", "/dev/lp0"},
      {0, "/dev/usb/lp0", "", "/dev/usb/lp0"},
      {0, "/dev/lp0", "/dev/usb/lp0", "/dev/lp0"},
      {1, "/dev/usb/lp0", "", "/dev/lp1"},  // another port's USB printer is not ours
      {1, "/dev/usb/lp1", "", "/dev/usb/lp1"},
      {2, "/dev/usb/lp2", "/dev/lp2", "/dev/lp2"},
  };
  for (const Case& c : cases) {
    existing_a = c.a;
    existing_b = c.b;
    EXPECT_STREQ(platform::default_parallel_path(c.number, fake_exists), c.expected)
        << "LPT" << c.number + 1 << " with " << c.a << " " << c.b;
  }
}

TEST_F(PrinterPortsTest, TargetsComeFromTheEnvironmentReadOnceAtStart) {
  setenv("RIBBONET_LPT2", "/tmp/somewhere.prn", 1);
  setenv("RIBBONET_COM1", "", 1);  // empty counts as unset
  setenv("RIBBONET_COM2_STATUS", "ignore", 1);
  setenv("RIBBONET_LPT2_STATUS", "trust", 1);
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  setenv("RIBBONET_COM2", "/tmp/too-late.prn", 1);

  const platform::PortTarget& lpt2 = ports.target(PortKind::Parallel, 1);
  EXPECT_STREQ(lpt2.path, "/tmp/somewhere.prn");
  EXPECT_EQ(lpt2.source, platform::TargetSource::Environment);
  EXPECT_TRUE(lpt2.status_trusted);

  const platform::PortTarget& com1 = ports.target(PortKind::Serial, 0);
  EXPECT_STREQ(com1.path, "/dev/ttyS0");
  EXPECT_EQ(com1.source, platform::TargetSource::Default);
  EXPECT_TRUE(com1.status_trusted);

  const platform::PortTarget& com2 = ports.target(PortKind::Serial, 1);
  EXPECT_STREQ(com2.path, "/dev/ttyS1");
  EXPECT_FALSE(com2.status_trusted);
}

TEST_F(PrinterPortsTest, PortsThatDoNotExistRefuse) {
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  EXPECT_EQ(ports.offer(PortKind::Parallel, 3, 'x'), REFUSED);
  EXPECT_EQ(ports.offer(PortKind::Parallel, -1, 'x'), REFUSED);
  EXPECT_EQ(ports.offer(PortKind::Serial, 2, 'x'), REFUSED);
  EXPECT_STREQ(ports.target(PortKind::Serial, 2).path, "");
}

TEST_F(PrinterPortsTest, PathTooLongForTheTargetIsRefusedNotCutShort) {
  std::string long_path = dir + "/" + std::string(platform::PORT_PATH_SIZE, 'p');
  setenv("RIBBONET_LPT1", long_path.c_str(), 1);
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  EXPECT_STREQ(ports.target(PortKind::Parallel, 0).path, "");
  EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'x'), REFUSED);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PrinterPortsTest, FifoNeedsAReaderAndIsOpenedAfreshWhenOneComes) {
  std::string p = fifo("paper");
  setenv("RIBBONET_LPT1", p.c_str(), 1);
  PrinterPorts ports(TEST_BUSY_WAIT_MS);

  EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'a'), REFUSED);  // nobody reads yet

  int reader = open(p.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  EXPECT_EQ(offer_text(ports, PortKind::Parallel, 0, every_byte), ACCEPTED);
  EXPECT_EQ(read_bytes(reader, 256), every_byte);

  // The reader leaves: refused, and SIGPIPE does not end the process.
  close(reader);
  EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'b'), REFUSED);

  reader = open(p.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'c'), ACCEPTED);
  EXPECT_EQ(read_bytes(reader, 1), "c");
  close(reader);
}

TEST_F(PrinterPortsTest, BusyReaderIsWaitedForBrieflyThenRefusedAndAskedAgain) {
  std::string p = fifo("slow");
  setenv("RIBBONET_COM2", p.c_str(), 1);
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  int reader = open(p.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  int room = fcntl(reader, F_SETPIPE_SZ, 4096);
  ASSERT_GT(room, 0);

  EXPECT_EQ(offer_text(ports, PortKind::Serial, 1, std::string(room, 'x')), ACCEPTED);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ports.offer(PortKind::Serial, 1, 'y'), REFUSED);
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start)
                    .count();
  EXPECT_GE(waited, TEST_BUSY_WAIT_MS - 5);
  EXPECT_LT(waited, 1500);

  EXPECT_EQ(read_bytes(reader, room), std::string(room, 'x'));
  EXPECT_EQ(ports.offer(PortKind::Serial, 1, 'z'), ACCEPTED);
  EXPECT_EQ(read_bytes(reader, 1), "z");
  close(reader);
}

TEST_F(PrinterPortsTest, RegularFileIsAppendedTo) {
  std::string p = path("paper.prn");
  std::ofstream(p, std::ios::binary) << "old\n";
  setenv("RIBBONET_LPT3", p.c_str(), 1);
  {
    PrinterPorts ports(TEST_BUSY_WAIT_MS);
    EXPECT_EQ(offer_text(ports, PortKind::Parallel, 2, "new\r\n"), ACCEPTED);
  }
  {
    PrinterPorts again(TEST_BUSY_WAIT_MS);
    EXPECT_EQ(offer_text(again, PortKind::Parallel, 2, "\x0C"), ACCEPTED);
  }
  EXPECT_EQ(file_text(p), "old\nnew\r\n\x0C");
}

TEST_F(PrinterPortsTest, NamedFileThatIsMissingIsCreatedWithTheUsualPermissions) {
  std::string p = path("fresh.prn");
  setenv("RIBBONET_COM1", p.c_str(), 1);
  mode_t old_mask = umask(022);
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  EXPECT_EQ(offer_text(ports, PortKind::Serial, 0, "hi"), ACCEPTED);
  umask(old_mask);
  struct stat info;
  ASSERT_EQ(stat(p.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(file_text(p), "hi");
}

TEST_F(PrinterPortsTest, DefaultDeviceThatIsMissingIsNeverCreated) {
  const char* device = "/dev/lp2";
  if (access(device, F_OK) == 0 || access("/dev/usb/lp2", F_OK) == 0) {
    GTEST_SKIP() << "a printer is attached to LPT3 here; no bytes are sent to it";
  }
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  EXPECT_EQ(ports.offer(PortKind::Parallel, 2, 'x'), REFUSED);
  EXPECT_NE(access(device, F_OK), 0);
  unlink(device);  // should the check above fail, leave no file posing as the device
}

// A device the user named that is not plugged in is a printer that is not there: nothing is
// made in its place, not even by root, who may write in /dev.
TEST_F(PrinterPortsTest, NamedDeviceThatIsMissingIsNeverCreated) {
  const std::string device = "/dev/ribbonet-test-lp-" + std::to_string(getpid());
  ASSERT_NE(access(device.c_str(), F_OK), 0);
  setenv("RIBBONET_LPT1", device.c_str(), 1);
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'x'), REFUSED);
  const bool made = access(device.c_str(), F_OK) == 0;
  unlink(device.c_str());  // should it have been made, leave no file posing as a device
  EXPECT_FALSE(made) << device << " was made";
  char reason[128];
  ASSERT_TRUE(ports.refusal_reason(PortKind::Parallel, 0, reason, sizeof reason));
  EXPECT_EQ(std::string(reason), "no printer device at " + device);
}

TEST_F(PrinterPortsTest, TargetsThatCannotTakeBytesRefuse) {
  std::filesystem::create_directory(path("folder"));
  std::string unwritable = path("locked.prn");
  std::ofstream(unwritable) << "";
  chmod(unwritable.c_str(), 0444);
  struct Case {
    std::string target;
    const char* why;
  } cases[] = {
      {"/dev/full", "a full disk"},
      {path("folder"), "a directory"},
      {path("no-such-folder/paper.prn"), "a path in a missing folder"},
      {unwritable, "permission denied"},
  };
  for (const Case& c : cases) {
    if (c.target == unwritable && geteuid() == 0) continue;  // root writes anyway
    setenv("RIBBONET_LPT1", c.target.c_str(), 1);
    PrinterPorts ports(TEST_BUSY_WAIT_MS);
    EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'x'), REFUSED) << c.why;
    EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'x'), REFUSED) << c.why << ", asked again";
  }
  EXPECT_FALSE(std::filesystem::exists(path("no-such-folder")));
  EXPECT_EQ(file_text(unwritable), "");
}

// A pseudo-terminal plays the serial line: it has no modem lines, so it is always ready.
class SerialLineTest : public PrinterPortsTest {
 protected:
  void SetUp() override {
    PrinterPortsTest::SetUp();
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    line = ptsname(master);
    // The line as stty would leave it for a 2400 baud printer with two stop bits, hardware and
    // XON/XOFF flow control. (A pseudo-terminal always keeps 8 bits without parity itself.)
    int slave = open(line.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios settings;
    ASSERT_EQ(tcgetattr(slave, &settings), 0);
    settings.c_cflag |= CSTOPB | CRTSCTS | PARODD;
    settings.c_iflag |= IXON | IXOFF;
    settings.c_oflag |= OPOST | ONLCR;
    settings.c_lflag |= ECHO | ICANON | ISIG;
    cfsetospeed(&settings, B2400);
    cfsetispeed(&settings, B2400);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &settings), 0);
    close(slave);
  }
  void TearDown() override {
    if (master >= 0) close(master);
    PrinterPortsTest::TearDown();
  }

  termios line_settings() const {
    termios settings{};
    int look = open(line.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(look, 0);
    EXPECT_EQ(tcgetattr(look, &settings), 0);
    close(look);
    return settings;
  }

  int master = -1;
  std::string line;
};

TEST_F(SerialLineTest, BytesGoOutUnchangedAndTheLineKeepsItsSpeedAndFlowControl) {
  setenv("RIBBONET_COM1", line.c_str(), 1);
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  EXPECT_EQ(offer_text(ports, PortKind::Serial, 0, "ab\ncd\r\n\x1B"), ACCEPTED);
  EXPECT_EQ(read_bytes(master, 8), "ab\ncd\r\n\x1B");

  termios open_settings = line_settings();
  EXPECT_EQ(cfgetospeed(&open_settings), static_cast<speed_t>(B2400));
  EXPECT_EQ(open_settings.c_cflag & (CSTOPB | CRTSCTS | PARODD),
            static_cast<tcflag_t>(CSTOPB | CRTSCTS | PARODD));
  EXPECT_EQ(open_settings.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
  EXPECT_EQ(open_settings.c_oflag & OPOST, 0u);
  EXPECT_EQ(open_settings.c_lflag & (ECHO | ICANON | ISIG), 0u);

  // Let go, the line has the settings it was found with.
  ports.close_all();
  termios after = line_settings();
  EXPECT_NE(after.c_oflag & OPOST, 0u);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_EQ(after.c_cflag & (CSTOPB | CRTSCTS), static_cast<tcflag_t>(CSTOPB | CRTSCTS));
}

TEST_F(SerialLineTest, AnLptPortPointedAtATtyIsASerialLineToo) {
  setenv("RIBBONET_LPT2", line.c_str(), 1);
  PrinterPorts ports(TEST_BUSY_WAIT_MS);
  EXPECT_EQ(offer_text(ports, PortKind::Parallel, 1, "x\n"), ACCEPTED);
  EXPECT_EQ(read_bytes(master, 2), "x\n");
}

}  // namespace
