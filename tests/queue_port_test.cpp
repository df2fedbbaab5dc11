// The queue ports without a real print server: reading their targets, a server that is not
// there, one that says ready and then stalls on the job, and keeping a sheet that could not be
// sent as a file.
#include "queue/queue_port.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "command_output.h"
#include "fake_ipp_server.h"
#include "loopback_listener.h"
#include "platform/end_request.h"
#include "platform/linux/ports/queue_link.h"
#include "platform/linux/ports/queue_module_file.h"
#include "program_copy.h"
#include "queue/held_sheet_files.h"
#include "queue/queue_address.h"

namespace {

namespace fs = std::filesystem;
using platform::PortAnswer;
using queue::QueueAddress;

struct AddressCase {
  const char* target;
  bool valid;
  bool local = false;
  const char* queue_or_host = "";
  int port = 0;
  const char* resource = "";
  bool encrypted = false;
  bool raw = false;
};

TEST(QueueAddress, TargetsAreReadIntoTheirParts) {
  const AddressCase cases[] = {
      {"cups:", true, true, "", 0, "", false, false},  // the default destination
      {"cups:office_2", true, true, "office_2", 0, "", false, false},
      {"cups:impact?raw", true, true, "impact", 0, "", false, true},
      {"ipp://printer.example/ipp/print", true, false, "printer.example", 631, "/ipp/print", false,
       false},
      {"ipp://127.0.0.1:8631/printers/q?raw", true, false, "127.0.0.1", 8631, "/printers/q", false,
       true},
      {"ipps://[::1]:8443/ipp/print", true, false, "::1", 8443, "/ipp/print", true, false},
      {"cups:two words", false},
      {"cups:a/b", false},
      {"ipp://", false},
      {"ipp:///printers/q", false},
      {"ipp://host/printers/q?other", false},
      {"ipp://host/printers/q?raw?raw", false},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.target);
    QueueAddress address;
    ASSERT_EQ(queue::parse_queue_address(c.target, address), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(address.local, c.local);
    EXPECT_EQ(c.local ? address.queue : address.host, c.queue_or_host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.resource, c.resource);
    EXPECT_EQ(address.encrypted, c.encrypted);
    EXPECT_EQ(address.raw, c.raw);
  }
}

// A queue draws its sheets through the code page its target names.
TEST(QueueAddress, TheCodePageIsReadWithTheOtherSettings) {
  QueueAddress address;
  ASSERT_TRUE(queue::parse_queue_address("cups:office?raw&codepage=866", address));
  EXPECT_EQ(address.code_page.number, 866);
  EXPECT_TRUE(address.raw);
  EXPECT_EQ(address.code_page.characters[0x86], U'Ж');
  ASSERT_TRUE(queue::parse_queue_address("cups:office", address));
  EXPECT_EQ(address.code_page.number, 437);
  struct Refused {
    const char* target;
    const char* reason;
  };
  for (const Refused& c : {Refused{"cups:office?codepage=999", "unknown code page 999"},
                           Refused{"cups:office?codepage=ab", "codepage=ab is not a number"},
                           Refused{"cups:office?codepage=866&codepage=852", "given twice"}}) {
    std::string reason;
    EXPECT_FALSE(queue::parse_queue_address(c.target, address, &reason)) << c.target;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.target << ": " << reason;
  }
}

TEST(QueueAddress, OnlyQueueSchemesAreQueueTargets) {
  for (const char* queue : {"cups:", "cups:q", "ipp://h/p", "ipps://h/p", "ipp://"})
    EXPECT_TRUE(platform::is_queue_target(queue)) << queue;
  for (const char* other : {"/dev/lp0", "socket://h:9100", "cups", "http://h/p", "./cups:q", ""})
    EXPECT_FALSE(platform::is_queue_target(other)) << other;
}

// A fresh folder made the current one for the life of the object: held sheets are kept there.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))),
        before_(fs::current_path()) {
    fs::create_directories(path_);
    fs::current_path(path_);
  }
  ~ScratchFolder() {
    fs::current_path(before_);
    fs::remove_all(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  fs::path before_;
};

// Nothing listens on port 1 of the loopback address: refused at once, and at the end nothing
// was taken, so nothing is kept.
TEST(QueuePort, NoServerRefusesTheByteAndKeepsNothing) {
  ScratchFolder folder("queue-test");
  {
    queue::QueuePort port("ipp://127.0.0.1:1/printers/none", "LPT1");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.offer('a'), PortAnswer::Refused);
    EXPECT_EQ(port.offer('a'), PortAnswer::Refused);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    port.finish_sheets();
    queue::QueuePort malformed("cups:no good", "LPT2");
    EXPECT_EQ(malformed.offer('a'), PortAnswer::Refused);
  }
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

std::string pdf_text(const fs::path& file) {
  std::string text;
  run_command("pdftotext '" + file.string() + "' - 2>/dev/null", text);
  return text;
}

std::string queue_target(const FakeIppServer& server) {
  return "ipp://127.0.0.1:" + std::to_string(server.port()) + "/printers/q";
}

// Each way a server says no: the byte is refused within the wait and the reason kept. A server
// that asks for a password is never sent one, and no one is asked for it.
TEST(QueuePort, EachRefusalKeepsItsReason) {
  ScratchFolder folder("queue-reasons");
  const struct {
    ServerWay way;
    platform::PortTrouble trouble;
  } cases[] = {
      {ServerWay::AskPassword, platform::PortTrouble::PasswordAsked},
      {ServerWay::NoSuchQueue, platform::PortTrouble::NoSuchQueue},
      {ServerWay::Stopped, platform::PortTrouble::QueueStopped},
      {ServerWay::RejectingJobs, platform::PortTrouble::QueueRejects},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::trouble_text(c.trouble));
    FakeIppServer server(c.way);
    ASSERT_NE(server.port(), 0);
    queue::QueuePort port(queue_target(server).c_str(), "LPT1");
    EXPECT_EQ(port.last_trouble(), platform::PortTrouble::None);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.offer('a'), PortAnswer::Refused);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(port.last_trouble(), c.trouble);
    EXPECT_EQ(port.check_now(), c.trouble);
    EXPECT_TRUE(server.requests_came());
    EXPECT_FALSE(server.credentials_sent());
    port.finish_sheets();
  }
  queue::QueuePort unreachable("ipp://127.0.0.1:1/printers/q", "LPT2");
  EXPECT_EQ(unreachable.offer('a'), PortAnswer::Refused);
  EXPECT_EQ(unreachable.last_trouble(), platform::PortTrouble::HostUnreachable);
  queue::QueuePort unnamed("ipp://printer.invalid/printers/q", "LPT3");
  EXPECT_EQ(unnamed.check_now(), platform::PortTrouble::NameNotFound);
  FakeIppServer plain(ServerWay::Stall);
  const std::string encrypted = "ipps://127.0.0.1:" + std::to_string(plain.port()) + "/printers/q";
  queue::QueuePort no_tls(encrypted.c_str(), "COM1");
  EXPECT_EQ(no_tls.check_now(), platform::PortTrouble::TlsFailed);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// The server takes the first sheet's job and then stalls; a second sheet is typed meanwhile and
// the program ends, at F9 Y or at a signal. Neither sheet may be lost: the end stops waiting
// for the stalled server and keeps both as files, the one the worker was sending and the one
// it never got to. After a signal the end waits a second at most.
class QueueEnd : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { platform::end_request_flag::number = 0; }
};

TEST_P(QueueEnd, AServerStalledOnAJobAtTheEndLosesNoSheet) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs pdftotext";
  const int signal_number = GetParam();
  FakeIppServer server(ServerWay::Stall);
  ASSERT_NE(server.port(), 0);
  ScratchFolder folder("queue-stall");
  {
    const std::string target = "ipp://127.0.0.1:" + std::to_string(server.port()) + "/printers/q";
    queue::QueuePort port(target.c_str(), "LPT1");
    for (char byte : std::string("first\r\n\f")) ASSERT_EQ(port.offer(byte), PortAnswer::Accepted);
    auto waited = std::chrono::steady_clock::now();
    while (!server.job_arrived() &&
           std::chrono::steady_clock::now() - waited < std::chrono::seconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(server.job_arrived());
    // Typing goes on while the job is on its way.
    for (char byte : std::string("second\r\n")) ASSERT_EQ(port.offer(byte), PortAnswer::Accepted);
    if (signal_number != 0) platform::request_end(signal_number);
    auto ending = std::chrono::steady_clock::now();
    port.finish_sheets();
    const auto ended_after = std::chrono::steady_clock::now() - ending;
    if (signal_number != 0)
      EXPECT_LT(ended_after, std::chrono::milliseconds(queue::QUEUE_SIGNAL_END_WAIT_MS + 400));
    else
      EXPECT_GE(ended_after, std::chrono::milliseconds(queue::QUEUE_END_WAIT_MS - 100));
  }
  const fs::path first = folder.path() / "RIBBONET-LPT1-sheet-1.pdf";
  const fs::path second = folder.path() / "RIBBONET-LPT1-sheet-2.pdf";
  EXPECT_NE(pdf_text(first).find("first"), std::string::npos);
  EXPECT_NE(pdf_text(second).find("second"), std::string::npos);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 2);
}

INSTANTIATE_TEST_SUITE_P(EndedBy, QueueEnd, ::testing::Values(0, SIGTERM, SIGHUP),
                         [](const auto& signal_number) {
                           switch (signal_number.param) {
                             case SIGTERM:
                               return std::string("SIGTERM");
                             case SIGHUP:
                               return std::string("SIGHUP");
                             default:
                               return std::string("TheUser");
                           }
                         });

// The module file is looked at before it is loaded: one cut short, one that is no module, one
// others may write, one without the entry, one that is not there and one built for another
// interface each give their own reason, and none takes the program down.
TEST(QueueModule, EachDamageIsFoundBeforeLoading) {
  ScratchFolder folder("queue-module");
  const fs::path module = fs::path(RIBBONET_BUILD_DIR) / platform::QUEUE_MODULE_FILE;
  ASSERT_TRUE(fs::exists(module));
  std::string reason;
  EXPECT_EQ(platform::check_queue_module(module.string(), reason), platform::PortTrouble::None)
      << reason;
  const std::string whole = ProgramCopy::read(module);
  ProgramCopy::write("cut.so", whole.substr(0, whole.size() / 2));
  ProgramCopy::write("short.so", whole.substr(0, 20000));
  ProgramCopy::write("text.so", "not a module\n");
  // A whole module, but one anybody may write: whoever prints would run what they put there.
  ProgramCopy::write("shared.so", whole);
  fs::permissions(folder.path() / "shared.so", fs::perms::all);
  const struct {
    std::string path;
    platform::PortTrouble trouble;
    const char* said;
  } cases[] = {
      {(folder.path() / "cut.so").string(), platform::PortTrouble::ModuleDamaged, "cut short"},
      {(folder.path() / "short.so").string(), platform::PortTrouble::ModuleDamaged, "cut short"},
      {(folder.path() / "text.so").string(), platform::PortTrouble::ModuleDamaged, "not a module"},
      {(folder.path() / "shared.so").string(), platform::PortTrouble::ModuleUntrusted,
       "is not used: others may write it"},
      {RIBBONET_BUILD_DIR "/tests/libbusy_port_shim.so", platform::PortTrouble::ModuleDamaged,
       "has no queue ports"},
      {(folder.path() / "absent.so").string(), platform::PortTrouble::ModuleMissing, "not there"},
      // Built for another interface: refused unrun (any piece of it that ran would abort).
      {RIBBONET_BUILD_DIR "/tests/other_interface/libribbonet-queue.so",
       platform::PortTrouble::ModuleMismatch,
       "was built for interface 3, and this program takes interface 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    platform::PortTrouble trouble = platform::PortTrouble::None;
    EXPECT_EQ(platform::load_queue_module(c.path, reason, trouble), nullptr);
    EXPECT_EQ(trouble, c.trouble);
    EXPECT_NE(reason.find(c.said), std::string::npos) << reason;
    EXPECT_NE(reason.find(c.path), std::string::npos) << reason;
  }
}

// An entry that gives no port makes a port that refuses, never a file named as the target.
TEST(QueueModule, AnEntryThatGivesNoPortRefuses) {
  ScratchFolder folder("queue-no-port");
  auto no_port = [](const char*, const char*) -> platform::QueueLink* { return nullptr; };
  std::unique_ptr<platform::QueueLink> port =
      platform::queue_port_from(no_port, "cups:office", "LPT1");
  ASSERT_TRUE(port);
  EXPECT_EQ(port->offer('a'), PortAnswer::Refused);
  EXPECT_EQ(port->last_trouble(), platform::PortTrouble::ModuleDamaged);
  ::testing::internal::CaptureStderr();
  port->finish_sheets();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("gave no port for cups:office"), std::string::npos) << said;
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// Held sheets never overwrite a file; a current folder that is gone sends them to $TMPDIR.
TEST(HeldSheetFiles, NumberedInTheCurrentFolderElseTheTemporaryOne) {
  ScratchFolder base("held-test");
  fs::path here = base.path() / "here", temporary = base.path() / "tmp";
  fs::create_directories(here);
  fs::create_directories(temporary);
  fs::current_path(here);
  std::string first, second;
  ASSERT_TRUE(queue::keep_held_sheet("%PDF-one", "COM1", first));
  ASSERT_TRUE(queue::keep_held_sheet("%PDF-two", "COM1", second));
  EXPECT_EQ(first, (here / "RIBBONET-COM1-sheet-1.pdf").string());
  EXPECT_EQ(second, (here / "RIBBONET-COM1-sheet-2.pdf").string());
  EXPECT_EQ(ProgramCopy::read(first), "%PDF-one");
  EXPECT_EQ(ProgramCopy::read(second), "%PDF-two");

  // A folder removed under the program takes no file.
  fs::remove_all(here);
  const char* saved = std::getenv("TMPDIR");
  std::string saved_value = saved ? saved : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  std::string moved;
  EXPECT_TRUE(queue::keep_held_sheet("%PDF-three", "LPT3", moved));
  EXPECT_EQ(moved, (temporary / "RIBBONET-LPT3-sheet-1.pdf").string());
  EXPECT_EQ(ProgramCopy::read(moved), "%PDF-three");

  // A $TMPDIR that names nothing: /tmp. Kept sheets are the user's alone.
  setenv("TMPDIR", (base.path() / "nonexistent").c_str(), 1);
  const std::string port_name = "COM2-" + std::to_string(getpid());
  std::string last_resort;
  EXPECT_TRUE(queue::keep_held_sheet("%PDF-four", port_name.c_str(), last_resort));
  EXPECT_EQ(fs::path(last_resort).parent_path(), "/tmp");
  EXPECT_EQ(ProgramCopy::read(last_resort), "%PDF-four");
  for (const std::string& kept : {moved, last_resort})
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << kept;
  fs::remove(last_resort);
  if (saved)
    setenv("TMPDIR", saved_value.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
