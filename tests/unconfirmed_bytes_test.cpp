// What a network printer is sent again after a lost connection: from the start of the line
// that holds the first byte it may not have printed, after a carriage return; nothing once
// every byte counts as printed; and a line too long to hold from its start goes again from
// that byte, without the carriage return.
#include "platform/linux/ports/unconfirmed_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PRINTED_AFTER_MS;
using platform::UNCONFIRMED_BYTES_HELD;
using platform::UnconfirmedBytes;

void send(UnconfirmedBytes& bytes, const std::string& text) {
  for (char c : text) {
    ASSERT_TRUE(bytes.make_room());
    bytes.sent(static_cast<std::uint8_t>(c));
  }
}

// What the next connection is sent before any new byte.
std::string sent_again(UnconfirmedBytes& bytes) {
  bytes.connected();
  std::string again;
  std::uint8_t byte;
  while (bytes.resend_due(byte)) {
    again += static_cast<char>(byte);
    bytes.resent();
  }
  return again;
}

TEST(UnconfirmedBytes, ALostConnectionSendsAgainFromTheLineOfTheFirstUnprintedByte) {
  struct Case {
    const char* what;
    long long acknowledged;  // of "one\r\ntwo\r\nthr", as the connection stood long enough after
    const char* again;
  } cases[] = {
      {"nothing acknowledged", 0, "\rone\r\ntwo\r\nthr"},
      {"within the first line", 2, "\rone\r\ntwo\r\nthr"},
      {"the first line", 5, "\rtwo\r\nthr"},
      {"into the last line", 12, "\rthr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnconfirmedBytes bytes;
    bytes.connected();
    send(bytes, "one\r\ntwo\r\nthr");
    bytes.look(0, 13 - c.acknowledged);
    bytes.look(PRINTED_AFTER_MS, 0);  // still standing: what was acknowledged then is printed
    bytes.lost();
    EXPECT_EQ(sent_again(bytes), c.again);
  }
}

TEST(UnconfirmedBytes, AcknowledgedBytesCountOnlyOnceTheConnectionHasStoodAWhile) {
  UnconfirmedBytes bytes;
  bytes.connected();
  send(bytes, "one\r\n");
  bytes.look(0, 0);
  bytes.look(PRINTED_AFTER_MS - 1, 0);  // too soon: a printer hanging up would not have yet
  bytes.lost();
  EXPECT_EQ(sent_again(bytes), "\rone\r\n");
}

TEST(UnconfirmedBytes, NothingGoesAgainOnceAllIsPrinted) {
  UnconfirmedBytes bytes;
  bytes.connected();
  send(bytes, "one\r\ntw");
  bytes.all_printed();  // a clean close after the grace
  bytes.lost();
  EXPECT_EQ(sent_again(bytes), "");
  // The next connection takes the line up; when it is lost, the line goes again whole.
  send(bytes, "o\r\n");
  bytes.lost();
  EXPECT_EQ(sent_again(bytes), "\rtwo\r\n");
  // Sent again, the bytes count as unprinted on the new connection until it stands.
  bytes.lost();
  EXPECT_EQ(sent_again(bytes), "\rtwo\r\n");
}

TEST(UnconfirmedBytes, ALineTooLongToHoldGoesAgainFromItsFirstUnprintedByte) {
  UnconfirmedBytes bytes;
  bytes.connected();
  send(bytes, std::string(UNCONFIRMED_BYTES_HELD - 1, 'x') + "y");
  EXPECT_FALSE(bytes.make_room()) << "every held byte may still be lost";
  bytes.look(0, 10);
  bytes.look(PRINTED_AFTER_MS, 10);
  ASSERT_TRUE(bytes.make_room());
  send(bytes, "z");
  bytes.lost();
  EXPECT_EQ(sent_again(bytes), std::string(9, 'x') + "yz");
}

}  // namespace
