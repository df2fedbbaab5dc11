// A network printer on a raw TCP port: the program typed at with its ports on real sockets, a
// printer of the test's own listening on 127.0.0.1 or ::1 only, and the faults such a printer
// has. The ports are reached through the scripted machine, so the screen can be read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "loopback_listener.h"
#include "platform/clock.h"
#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/printer_ports.h"
#include "session.h"

using namespace keys;
using platform::PortAnswer;
using platform::PortKind;
using platform::PortTrouble;
using platform::PrinterPorts;
using platform::TargetKind;

namespace {

// Short, so the faults do not make the tests slow; one case waits the program's own time.
constexpr int TEST_WAIT_MS = 300;

long long elapsed_ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

// A printer's raw port: listens on a loopback address and keeps what it is sent. Nothing runs
// in the background: connections wait in the kernel until the test takes them.
class TestPrinter {
 public:
  // `port` 0 takes any free port. A small receive buffer makes a printer that stops reading
  // fill up soon; a backlog of 0 with one connection never taken makes one that never answers.
  TestPrinter(const std::string& address, int port, int receive_buffer = 0, int backlog = 8) {
    listener_ = listen_on_loopback(address, port, port_, receive_buffer, backlog);
  }
  ~TestPrinter() { stop(); }
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;

  bool listening() const { return listener_ >= 0; }
  int port() const { return port_; }

  // Takes the connection that waits; false when none came within the time.
  bool take_connection(int wait_ms = 2000) {
    pollfd watch{listener_, POLLIN, 0};
    if (poll(&watch, 1, wait_ms) != 1) return false;
    int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    if (connection_ >= 0) close(connection_);
    connection_ = fd;
    ++connections_;
    return true;
  }
  int connections() const { return connections_; }
  // The bytes that have arrived and wait in the printer's receive buffer, unread.
  int unread() const {
    int waiting = 0;
    return connection_ >= 0 && ioctl(connection_, FIONREAD, &waiting) == 0 ? waiting : -1;
  }

  // Everything sent so far: reads until nothing more comes for a while.
  std::string received(int quiet_ms = 200) {
    std::string got;
    while (connection_ >= 0) {
      pollfd watch{connection_, POLLIN, 0};
      if (poll(&watch, 1, quiet_ms) != 1) break;
      char buffer[65536];
      ssize_t n = read(connection_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  // The printer drops the connection it has: closes it, or resets it as a printer restarting
  // does.
  void hang_up(bool reset = false) {
    if (connection_ < 0) return;
    if (reset) {
      linger at_once{1, 0};
      setsockopt(connection_, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
    }
    close(connection_);
    connection_ = -1;
  }
  // The printer is switched off: no connection, and none taken.
  void stop(bool reset = false) {
    hang_up(reset);
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
  }

 private:
  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
  int connections_ = 0;
};

// A port no one listens on: taken from the system, then let go.
int free_port(const std::string& address) {
  TestPrinter probe(address, 0);
  return probe.port();
}

std::string socket_target(const std::string& address, int port) {
  bool v6 = address.find(':') != std::string::npos;
  return "socket://" + (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

void clear_port_variables() {
  for (const char* name : {"RIBBONET_LPT1", "RIBBONET_LPT2", "RIBBONET_LPT3", "RIBBONET_COM1",
                           "RIBBONET_COM2", "RIBBONET_LPT1_STATUS"}) {
    unsetenv(name);
  }
}

bool not_ready_shown(Session& s) {
  return s.text(11, 30, 17) == "PRINTER NOT READY";
}

bool typing_screen_shown(Session& s) {
  return s.text(1, 26, 28) == "THE RIBBONETTE TYPING SCREEN";
}

TEST(SocketTargets, TheTextNamesTheHostAndPort) {
  struct Case {
    const char* text;
    TargetKind kind;
    const char* host;
    const char* service;
  } cases[] = {
      {"socket://printer.example:9101", TargetKind::Socket, "printer.example", "9101"},
      {"socket://127.0.0.1", TargetKind::Socket, "127.0.0.1", "9100"},
      {"SOCKET://127.0.0.1:9100/", TargetKind::Socket, "127.0.0.1", "9100"},
      {"socket://[::1]:9200", TargetKind::Socket, "::1", "9200"},
      {"socket://[::1%25lo]", TargetKind::Socket, "::1%lo", "9100"},
      {"socket://::1", TargetKind::Socket, "::1", "9100"},  // no port without brackets
      {"socket://lp-2:", TargetKind::Socket, "lp-2", "9100"},
      {"socket://printer:9100?waiteof=false", TargetKind::Socket, "printer", "9100"},
      {"socket://printer:09100", TargetKind::Socket, "printer", "9100"},
      {"socket://", TargetKind::Unusable, "", ""},
      {"socket://:9100", TargetKind::Unusable, "", ""},
      {"socket://printer:0", TargetKind::Unusable, "", ""},
      {"socket://printer:65536", TargetKind::Unusable, "", ""},
      {"socket://printer:91x0", TargetKind::Unusable, "", ""},
      {"socket://printer:9100/queue", TargetKind::Unusable, "", ""},
      {"socket://[::1", TargetKind::Unusable, "", ""},
      {"socket://[::1]9100", TargetKind::Unusable, "", ""},
      {"socket://user@printer", TargetKind::Unusable, "", ""},
      {"socket://print er", TargetKind::Unusable, "", ""},
      {"/dev/usb/lp0", TargetKind::Path, "", ""},
      {"socketfile.prn", TargetKind::Path, "", ""},
      {"", TargetKind::Unusable, "", ""},
  };
  for (const Case& c : cases) {
    platform::PortTarget target{};
    platform::parse_target(c.text, target);
    EXPECT_EQ(target.kind, c.kind) << c.text;
    if (target.kind == TargetKind::Unusable) continue;
    EXPECT_STREQ(target.path, c.text);
    EXPECT_STREQ(target.host, c.host) << c.text;
    EXPECT_STREQ(target.service, c.service) << c.text;
  }
  platform::PortTarget target{};
  std::string long_host = "socket://" + std::string(platform::PORT_HOST_SIZE, 'h');
  platform::parse_target(long_host.c_str(), target);
  EXPECT_EQ(target.kind, TargetKind::Unusable);
}

class SocketPrinterTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { clear_port_variables(); }
  void TearDown() override { clear_port_variables(); }

  std::string address() const { return GetParam(); }

  // The program's LPT1 on a network printer at `port`, its bytes through real sockets.
  void print_to(Session& s, int port, int wait_ms = TEST_WAIT_MS) {
    setenv("RIBBONET_LPT1", socket_target(address(), port).c_str(), 1);
    ports_ = std::make_unique<PrinterPorts>(wait_ms);
    s.machine().refuse_hook = [ports = ports_.get()](PortKind kind, int number, std::uint8_t byte) {
      return ports->offer(kind, number, byte) == PortAnswer::Refused;
    };
  }
  PortTrouble ports_trouble() const { return ports_->last_trouble(PortKind::Parallel, 0); }

 private:
  std::unique_ptr<PrinterPorts> ports_;  // outlives the session of the test
};

TEST_P(SocketPrinterTest, ATypedLineArrivesByteForByteOnOneConnection) {
  TestPrinter printer(address(), 0);
  ASSERT_TRUE(printer.listening());
  Session s;
  print_to(s, printer.port());
  s.type("Dear Sir,\x82\x1b|").key(ENTER).type("yours").key(ENTER).key(F8);
  ASSERT_TRUE(typing_screen_shown(s));
  ASSERT_TRUE(printer.take_connection());
  std::string got = printer.received();
  EXPECT_EQ(got, s.printed());
  std::string lines =
      std::string(9, ' ') + "Dear Sir,\x82\x1b|\r\n" + std::string(9, ' ') + "yours\r\n";
  EXPECT_EQ(got.substr(0, lines.size()), lines);
  EXPECT_EQ(got.back(), '\x0C');
  EXPECT_FALSE(printer.take_connection(100));
  EXPECT_EQ(printer.connections(), 1);
}

TEST_P(SocketPrinterTest, NoPrinterListeningThenF10PrintsTheLineOnce) {
  int port = free_port(address());
  Session s;
  print_to(s, port);
  s.type("first try").key(ENTER);
  EXPECT_TRUE(not_ready_shown(s));
  EXPECT_EQ(s.printed(), "");

  s.key(F10);  // still no one there
  EXPECT_TRUE(not_ready_shown(s));

  TestPrinter printer(address(), port);
  ASSERT_TRUE(printer.listening());
  s.key(F10);
  EXPECT_TRUE(typing_screen_shown(s));
  ASSERT_TRUE(printer.take_connection());
  EXPECT_EQ(printer.received(), std::string(9, ' ') + "first try\r\n");
  EXPECT_EQ(printer.received(), "");
}

TEST_P(SocketPrinterTest, PrinterGoneInTheMiddleOfALineThenANewOneTakesTheRest) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "the connection reset" : "the connection closed");
    TestPrinter printer(address(), 0);
    ASSERT_TRUE(printer.listening());
    int port = printer.port();
    SessionOptions letter_quality;
    letter_quality.printer_type = 'L';
    Session s(letter_quality);
    print_to(s, port);
    s.key(F3).type("abc").settle();  // Character mode: every key is printed as it is struck
    ASSERT_TRUE(printer.take_connection());
    const std::string before = printer.received();
    EXPECT_EQ(before, std::string(9, ' ') + "abc");

    printer.stop(reset);
    s.type("d");
    EXPECT_TRUE(not_ready_shown(s));

    TestPrinter again(address(), port);
    ASSERT_TRUE(again.listening());
    s.key(F10).type("ef");
    EXPECT_TRUE(typing_screen_shown(s));
    ASSERT_TRUE(again.take_connection());
    // The line goes again from its start, after a carriage return: the lost printer may not
    // have printed what it was sent just before it went.
    EXPECT_EQ(again.received(), "\r" + s.printed());
  }
}

TEST_P(SocketPrinterTest, AConnectionThePrinterClosedWhileIdleIsMadeAfreshAtOnce) {
  TestPrinter printer(address(), 0);
  ASSERT_TRUE(printer.listening());
  Session s;
  print_to(s, printer.port());
  s.type("one").key(ENTER).settle();
  ASSERT_TRUE(printer.take_connection());
  EXPECT_EQ(printer.received(), std::string(9, ' ') + "one\r\n");
  // The printer printed, sat idle and then closed, as network printers do after a while
  // without data; closing sooner would be taken for a refusal.
  std::this_thread::sleep_for(std::chrono::milliseconds(platform::HANG_UP_GRACE_MS + 100));
  printer.hang_up();

  s.type("two").key(ENTER);
  EXPECT_TRUE(typing_screen_shown(s));
  EXPECT_EQ(s.tones(), 0);
  ASSERT_TRUE(printer.take_connection());
  EXPECT_EQ(printer.received(), std::string(9, ' ') + "two\r\n");
  EXPECT_EQ(printer.connections(), 2);
}

TEST_P(SocketPrinterTest, APrinterThatStopsReadingIsBusyForTwoSecondsThenRefused) {
  TestPrinter printer(address(), 0, 2048);
  ASSERT_TRUE(printer.listening());
  Session s;
  print_to(s, printer.port(), platform::DEFAULT_BUSY_WAIT_MS);
  const std::string line(60, 'x');
  long long waited = -1;
  // Line after line until the printer's buffer and the bytes the kernel holds are full.
  for (int batch = 0; batch < 40 && waited < 0; ++batch) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) s.type(line).key(ENTER);
    s.settle();
    if (not_ready_shown(s)) waited = elapsed_ms(start);
  }
  ASSERT_GE(waited, 0) << "the printer never filled up";
  EXPECT_GE(waited, platform::DEFAULT_BUSY_WAIT_MS - 100);
  EXPECT_LT(waited, platform::DEFAULT_BUSY_WAIT_MS + 2000);
  EXPECT_LT(s.printed().size(), 64u * 1024) << "far more was taken than a full printer holds";

  // All that was taken and is not in the printer yet sits in the program's socket: what a
  // connection that dies now would lose.
  ASSERT_TRUE(printer.take_connection());
  const int in_printer = printer.unread();
  ASSERT_GE(in_printer, 0);
  EXPECT_LE(static_cast<long long>(s.printed().size()) - in_printer,
            platform::UNSENT_BYTES_HELD + 1);
  EXPECT_EQ(ports_trouble(), PortTrouble::Busy);

  // The printer reads again: F10 offers the refused byte once more and the line goes on.
  std::string got = printer.received();
  s.key(F10);
  EXPECT_TRUE(typing_screen_shown(s));
  got += printer.received();
  EXPECT_EQ(got, s.printed());
  EXPECT_EQ(got.substr(got.size() - 2), "\r\n");
}

// A printer that takes each connection and closes it at once, as one busy with another host
// does: it refuses. Nothing is taken as printed in a row without the user being told, and once
// a working printer listens on the same port, F10 prints the whole line there once.
TEST_P(SocketPrinterTest, APrinterThatHangsUpAtOnceRefuses) {
  TestPrinter closing(address(), 0);
  ASSERT_TRUE(closing.listening());
  const int port = closing.port();
  std::atomic<bool> stop{false};
  std::atomic<int> hung_up{0};
  std::thread hanging_up([&] {
    while (!stop) {
      if (!closing.take_connection(20)) continue;
      closing.hang_up();
      ++hung_up;
    }
  });
  Session s;
  print_to(s, port);
  const std::string line = std::string(9, ' ') + "a printer that hangs up\r\n";
  s.type("a printer that hangs up").key(ENTER);
  EXPECT_TRUE(not_ready_shown(s));
  s.key(F10);
  EXPECT_TRUE(not_ready_shown(s));
  EXPECT_EQ(ports_trouble(), PortTrouble::PrinterClosed);
  stop = true;
  hanging_up.join();
  EXPECT_GE(hung_up, 2);
  closing.stop();

  TestPrinter printer(address(), port);
  ASSERT_TRUE(printer.listening());
  s.key(F10);
  EXPECT_TRUE(typing_screen_shown(s));
  EXPECT_EQ(ports_trouble(), PortTrouble::None);
  ASSERT_TRUE(printer.take_connection());
  EXPECT_EQ(printer.received(), "\r" + line);
  EXPECT_EQ(printer.received(), "");
}

INSTANTIATE_TEST_SUITE_P(Loopback, SocketPrinterTest, ::testing::Values("127.0.0.1", "::1"),
                         [](const auto& loopback) {
                           return std::string(loopback.param) == "::1" ? "IPv6" : "IPv4";
                         });

// Faults met while connecting: each refused within the wait, never later.
TEST(SocketFaults, EachIsRefusedWithinTheWait) {
  clear_port_variables();
  TestPrinter full("127.0.0.1", 0, 0, 0);  // a printer whose queue of connections is full
  ASSERT_TRUE(full.listening());
  int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(full.port()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(filler, reinterpret_cast<sockaddr*>(&to), sizeof to);
  pollfd made{filler, POLLOUT, 0};
  ASSERT_EQ(poll(&made, 1, 2000), 1);
  struct Case {
    std::string target;
    const char* why;
    PortTrouble trouble;
  } cases[] = {
      {socket_target("127.0.0.1", free_port("127.0.0.1")), "no one listens (IPv4)",
       PortTrouble::HostUnreachable},
      {socket_target("::1", free_port("::1")), "no one listens (IPv6)",
       PortTrouble::HostUnreachable},
      {"socket://printer.invalid:9100", "a name that does not resolve", PortTrouble::NameNotFound},
      {socket_target("127.0.0.1", full.port()), "no answer", PortTrouble::NoAnswer},
      {"socket://:9100", "no host", PortTrouble::UnusableTarget},
  };
  for (const Case& c : cases) {
    setenv("RIBBONET_LPT1", c.target.c_str(), 1);
    PrinterPorts ports(TEST_WAIT_MS);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'x'), PortAnswer::Refused) << c.why;
    EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'x'), PortAnswer::Refused) << c.why;
    EXPECT_LT(elapsed_ms(start), 2 * TEST_WAIT_MS + 500) << c.why;
    EXPECT_EQ(ports.last_trouble(PortKind::Parallel, 0), c.trouble) << c.why;
  }
  close(filler);
  clear_port_variables();
}

// A host name is looked up on a thread of its own and the printer reached by it.
TEST(SocketFaults, APrinterByNameIsFound) {
  clear_port_variables();
  TestPrinter printer("127.0.0.1", 0);
  ASSERT_TRUE(printer.listening());
  std::string target = "socket://localhost:" + std::to_string(printer.port());
  setenv("RIBBONET_LPT1", target.c_str(), 1);
  PrinterPorts ports(platform::DEFAULT_BUSY_WAIT_MS);
  EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'o'), PortAnswer::Accepted);
  EXPECT_EQ(ports.offer(PortKind::Parallel, 0, 'k'), PortAnswer::Accepted);
  ASSERT_TRUE(printer.take_connection());
  EXPECT_EQ(printer.received(), "ok");
  clear_port_variables();
}

}  // namespace

namespace {

addrinfo* numeric_address(const char* host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  return getaddrinfo(host, std::to_string(port).c_str(), &hints, &found) == 0 ? found : nullptr;
}

// Addresses that never answer (documentation ones) before the printer's own: each address gets
// its turn while the ones before still wait, and the printer is reached well within the wait.
TEST(SocketFaults, SilentAddressesBeforeThePrinterDoNotHideIt) {
  TestPrinter printer("127.0.0.1", 0);
  ASSERT_TRUE(printer.listening());
  addrinfo* silent = numeric_address("192.0.2.10", 9100);
  addrinfo* also_silent = numeric_address("2001:db8::10", 9100);
  addrinfo* silent_again = numeric_address("192.0.2.11", 9100);
  addrinfo* working = numeric_address("127.0.0.1", printer.port());
  ASSERT_TRUE(silent && also_silent && silent_again && working);
  silent->ai_next = silent_again;  // two IPv4 first: the IPv6 one is tried between them
  silent_again->ai_next = also_silent;
  also_silent->ai_next = working;
  auto start = std::chrono::steady_clock::now();
  PortTrouble trouble = PortTrouble::NoAnswer;
  int fd = platform::connect_first(silent, platform::monotonic_ms() + 2000, trouble, {});
  EXPECT_GE(fd, 0);
  EXPECT_EQ(trouble, PortTrouble::None);
  EXPECT_LT(elapsed_ms(start), 1500);
  EXPECT_TRUE(printer.take_connection(100));
  if (fd >= 0) close(fd);

  // Nothing but silence: no answer, by the deadline.
  also_silent->ai_next = nullptr;
  start = std::chrono::steady_clock::now();
  EXPECT_LT(platform::connect_first(silent, platform::monotonic_ms() + 600, trouble, {}), 0);
  EXPECT_EQ(trouble, PortTrouble::NoAnswer);
  EXPECT_LT(elapsed_ms(start), 900);
  also_silent->ai_next = working;
  for (addrinfo* one : {silent, silent_again, also_silent, working}) {
    one->ai_next = nullptr;
    freeaddrinfo(one);
  }
}

}  // namespace
