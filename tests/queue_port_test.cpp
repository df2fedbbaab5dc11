// The queue ports without a print server: reading their targets, a server that is not there,
// and keeping a sheet that could not be sent as a file.
#include "platform/ports/queue_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ports/held_sheet_files.h"
#include "platform/ports/queue_address.h"
#include "platform/ports/queue_link.h"

namespace {

namespace fs = std::filesystem;
using platform::PortAnswer;
using platform::QueueAddress;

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
    ASSERT_EQ(platform::parse_queue_address(c.target, address), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(address.local, c.local);
    EXPECT_EQ(c.local ? address.queue : address.host, c.queue_or_host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.resource, c.resource);
    EXPECT_EQ(address.encrypted, c.encrypted);
    EXPECT_EQ(address.raw, c.raw);
  }
}

TEST(QueueAddress, OnlyQueueSchemesAreQueueTargets) {
  for (const char* queue : {"cups:", "cups:q", "ipp://h/p", "ipps://h/p", "ipp://"})
    EXPECT_TRUE(platform::is_queue_target(queue)) << queue;
  for (const char* other : {"/dev/lp0", "socket://h:9100", "cups", "http://h/p", "./cups:q", ""})
    EXPECT_FALSE(platform::is_queue_target(other)) << other;
}

// Nothing listens on port 1 of the loopback address: refused at once, and at the end nothing
// was taken, so nothing is kept.
TEST(QueuePort, NoServerRefusesTheByteAndKeepsNothing) {
  fs::path folder = fs::temp_directory_path() / ("queue-test-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::path before = fs::current_path();
  fs::current_path(folder);
  {
    platform::QueuePort port("ipp://127.0.0.1:1/printers/none", "LPT1");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.offer('a'), PortAnswer::Refused);
    EXPECT_EQ(port.offer('a'), PortAnswer::Refused);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    port.finish_sheets();
    platform::QueuePort malformed("cups:no good", "LPT2");
    EXPECT_EQ(malformed.offer('a'), PortAnswer::Refused);
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(folder));
  fs::remove_all(folder);
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// Held sheets never overwrite a file; a current folder that is gone sends them to $TMPDIR.
TEST(HeldSheetFiles, NumberedInTheCurrentFolderElseTheTemporaryOne) {
  fs::path base = fs::temp_directory_path() / ("held-test-" + std::to_string(getpid()));
  fs::path here = base / "here", temporary = base / "tmp";
  fs::create_directories(here);
  fs::create_directories(temporary);
  fs::path before = fs::current_path();
  fs::current_path(here);
  std::string first, second;
  ASSERT_TRUE(platform::keep_held_sheet("%PDF-one", "COM1", first));
  ASSERT_TRUE(platform::keep_held_sheet("%PDF-two", "COM1", second));
  EXPECT_EQ(first, (here / "RIBBONET-COM1-sheet-1.pdf").string());
  EXPECT_EQ(second, (here / "RIBBONET-COM1-sheet-2.pdf").string());
  EXPECT_EQ(contents(first), "%PDF-one");
  EXPECT_EQ(contents(second), "%PDF-two");

  // A folder removed under the program takes no file.
  fs::remove_all(here);
  const char* saved = std::getenv("TMPDIR");
  std::string saved_value = saved ? saved : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  std::string moved;
  EXPECT_TRUE(platform::keep_held_sheet("%PDF-three", "LPT3", moved));
  EXPECT_EQ(moved, (temporary / "RIBBONET-LPT3-sheet-1.pdf").string());
  EXPECT_EQ(contents(moved), "%PDF-three");
  if (saved)
    setenv("TMPDIR", saved_value.c_str(), 1);
  else
    unsetenv("TMPDIR");
  fs::current_path(before);
  fs::remove_all(base);
}

}  // namespace
