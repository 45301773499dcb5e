// The serial layer on a pseudo-terminal pair: the line set-up, bytes both
// ways, and the time-out status of a receive with nothing to read.
#include "platform/serial.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/pty_pair.hpp"

namespace {

using namespace std::chrono_literals;

using Pty = fixtures::PtyPair;

// Maps port 0 to a pseudo-terminal and port 1 to a path that does not exist, so one fixture serves
// both the working and the absent case. Device names and the receive time-out are settings of the
// serial layer that outlive a test, so they are reset after each one. The line set-up is checked
// first on a bare termios, then through the device, before bytes and status values are compared.
class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    platform::serial_set_timeout(40ms);
    platform::serial_use_device(0, pty.path());
    platform::serial_use_device(1, "/nonexistent/korva-serial");
  }
  void TearDown() override {
    platform::serial_use_device(0, "");
    platform::serial_use_device(1, "");
    platform::serial_set_timeout(platform::kSerialDefaultTimeout);
  }
  Pty pty;
};

TEST(SerialLine, NineSixHundredEvenParityTwoStopBitsEightDataBitsRaw) {
  termios t{};
  // The flags start opposite to what the checks want, so a set-up that only adds bits would fail
  // the clearing checks.
  t.c_iflag = ICRNL | IXON | INPCK;
  t.c_oflag = OPOST | ONLCR;
  t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  t.c_cflag = CS7 | PARODD | CRTSCTS;
  platform::serial_line_setup(t);
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_TRUE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_cflag & PARODD);
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));
  // With VMIN and VTIME both 0 a raw read returns at once even without data, so the terminal
  // driver supplies no waiting of its own.
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST_F(SerialTest, InitPutsTheDeviceIntoRawNineSixHundred) {
  termios cooked{};
  ASSERT_EQ(tcgetattr(pty.slave(), &cooked), 0);
  // Forcing cooked mode first makes the later checks show a change made by serial_init, not flags
  // that were already clear.
  cooked.c_lflag |= ICANON | ECHO;
  cooked.c_oflag |= OPOST;
  tcsetattr(pty.slave(), TCSANOW, &cooked);

  EXPECT_EQ(platform::serial_init(0), platform::kSerialSendReady);
  termios t{};
  ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));  // a pseudo-terminal keeps no parity or stop bits
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  EXPECT_FALSE(t.c_oflag & OPOST);
}

TEST_F(SerialTest, BytesTravelBothWaysUnchanged) {
  ASSERT_TRUE(pty.send(std::string("A\r\n\x00\xff", 5)));
  // The explicit length 5 keeps the embedded zero byte, and 0xFF would come back as a larger
  // number if the byte were sign-extended.
  for (unsigned expected : {0x41u, 0x0Du, 0x0Au, 0x00u, 0xFFu}) EXPECT_EQ(platform::serial_receive(0), expected);

  for (unsigned char c : {'o', '\n', '\r', '\x03'}) EXPECT_EQ(platform::serial_send(0, c), platform::kSerialSendReady | c);
  EXPECT_EQ(pty.received(), "o\n\r\x03");
}

TEST_F(SerialTest, ReceiveWithNothingToReadTimesOut) {
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::serial_receive(0), platform::kSerialTimedOut);
  // The floor leaves 5 ms of slack under the 40 ms time-out of the fixture.
  EXPECT_GE(std::chrono::steady_clock::now() - began, 35ms);
}

TEST_F(SerialTest, AbsentPortsAnswerWithTheTimeOutBit) {
  EXPECT_EQ(platform::serial_init(1), platform::kSerialTimedOut);
  EXPECT_EQ(platform::serial_receive(1), platform::kSerialTimedOut);
  // Only the time-out bit is compared here, so the other bits of a send status stay open.
  EXPECT_EQ(platform::serial_send(1, 'x') & platform::kSerialTimedOut, platform::kSerialTimedOut);
  for (int port : {-1, 2, 99}) {
    EXPECT_EQ(platform::serial_init(port), platform::kSerialTimedOut);
    EXPECT_EQ(platform::serial_receive(port), platform::kSerialTimedOut);
  }
}

}  // namespace
