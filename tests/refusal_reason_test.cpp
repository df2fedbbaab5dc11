// The words PRINTER NOT READY gives for a refusal: from real ports that refuse, and for the
// troubles of print queues, which need a print server to happen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "loopback_listener.h"
#include "platform/linux/ports/default_queue.h"
#include "platform/linux/ports/printer_ports.h"
#include "platform/linux/ports/refusal_words.h"

using platform::PortKind;
using platform::PortTrouble;

namespace {

constexpr int TEST_BUSY_WAIT_MS = 50;

std::string reason_of(const platform::PrinterPorts& ports) {
  char text[79];
  if (!ports.refusal_reason(PortKind::Parallel, 0, text, sizeof text)) return "(none)";
  return text;
}

std::string words(PortTrouble trouble, const char* target, const char* queue = "",
                  PortTrouble default_queue = PortTrouble::None, int size = 79) {
  platform::PortTarget parsed{};
  platform::parse_target(target, parsed);
  char text[200];
  platform::refusal_words(trouble, {&parsed, queue, default_queue}, text, size);
  return text;
}

}  // namespace

// LPT1 aimed at things that refuse its bytes, each named in the words; a port that took its
// byte has nothing to say.
TEST(RefusalReason, RealPortsSayWhatRefused) {
  char pattern[] = "/tmp/ribbonet-refusal-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  int closed_port = 0;
  const int listener = listen_on_loopback("127.0.0.1", 0, closed_port);
  ASSERT_GE(listener, 0);
  close(listener);  // nothing listens there now: the connection is refused
  const struct {
    std::string target;
    std::string reason;
  } cases[] = {
      {dir + "/fifo", "nothing reads from " + dir + "/fifo"},
      {dir + "/none/paper.prn", "there is no folder for " + dir + "/none/paper.prn"},
      {"socket://127.0.0.1:" + std::to_string(closed_port),
       "the printer at socket://127.0.0.1:" + std::to_string(closed_port) + " cannot be reached"},
      {dir + "/paper.prn", "(none)"},
  };
  for (const auto& c : cases) {
    setenv("RIBBONET_LPT1", c.target.c_str(), 1);
    platform::PrinterPorts ports(TEST_BUSY_WAIT_MS);
    ports.offer(PortKind::Parallel, 0, 'x');
    EXPECT_EQ(reason_of(ports), c.reason) << c.target;
  }
  unsetenv("RIBBONET_LPT1");
  std::filesystem::remove_all(dir);
}

// A device target is one that LPT1 was left to, never named: a named path is made as a file.
TEST(RefusalReason, DevicesAndQueuesAreCalledByTheirNames) {
  const struct {
    PortTrouble trouble;
    const char* target;
    const char* queue;  // the name the server gave
    std::string reason;
  } cases[] = {
      {PortTrouble::NoSuchDevice, "/dev/lp0", "", "no printer device at /dev/lp0"},
      {PortTrouble::OffLine, "/dev/usb/lp0", "", "the printer is off line"},
      {PortTrouble::QueueStopped, "cups:office", "", "queue office stops jobs"},
      {PortTrouble::QueueRejects, "cups:", "office", "queue office rejects jobs"},
      {PortTrouble::HostUnreachable, "cups:office", "", "no print server is running"},
      {PortTrouble::NoAnswer, "cups:", "", "the print server does not answer"},
      {PortTrouble::NoSuchQueue, "cups:", "", "the print server has no default queue"},
      {PortTrouble::NoSuchQueue, "cups:desk", "", "the print server has no queue desk"},
      {PortTrouble::PasswordAsked, "ipp://print.lan/printers/a", "",
       "queue ipp://print.lan/printers/a asks for a password"},
      {PortTrouble::HostUnreachable, "ipp://print.lan/printers/a", "",
       "the print server of ipp://print.lan/printers/a cannot be reached"},
      {PortTrouble::ModuleMissing, "cups:office", "", "the print queue module is not installed"},
  };
  for (const auto& c : cases) EXPECT_EQ(words(c.trouble, c.target, c.queue), c.reason) << c.target;
}

// LPT1 fell back to its missing device because the server had no queue to give: both are said.
TEST(RefusalReason, NoDeviceAndNoDefaultQueueAreBothSaid) {
  EXPECT_EQ(words(PortTrouble::NoSuchDevice, "/dev/lp0", "", PortTrouble::HostUnreachable),
            "no printer device at /dev/lp0, and no print server is running");
  EXPECT_EQ(words(PortTrouble::NoSuchDevice, "/dev/lp0", "", PortTrouble::NoSuchQueue),
            "no printer device at /dev/lp0, and the print server has no default queue");
}

// A path's bytes outside plain ASCII become '?'; words too long for the room are cut short.
TEST(RefusalReason, WordsArePlainAndFitTheirRoom) {
  EXPECT_EQ(words(PortTrouble::NoSuchDevice, "/dev/l\xc3\xa9\tp"),
            "no printer device at /dev/l???p");
  const std::string cut =
      words(PortTrouble::NoSuchDevice, "/dev/lp0", "", PortTrouble::HostUnreachable, 30);
  EXPECT_EQ(cut, std::string("no printer device at /dev/lp0"));
  EXPECT_EQ(words(PortTrouble::OffLine, "/dev/lp0", "", PortTrouble::None, 12), "the printer");
}
