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

namespace {

using namespace std::chrono_literals;

// A pseudo-terminal pair: the layer gets the terminal side, the test
// plays the far end on the master side. The test keeps its own terminal
// side open so the pair lives while the layer closes and opens it.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
    slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return slave_ >= 0; }
  const std::string& path() const { return path_; }
  int slave() const { return slave_; }

  void send(const std::string& bytes) const { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  std::string received() const {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    char buf[64];
    while (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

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
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST_F(SerialTest, InitPutsTheDeviceIntoRawNineSixHundred) {
  termios cooked{};
  ASSERT_EQ(tcgetattr(pty.slave(), &cooked), 0);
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
  pty.send(std::string("A\r\n\x00\xff", 5));
  for (unsigned expected : {0x41u, 0x0Du, 0x0Au, 0x00u, 0xFFu}) EXPECT_EQ(platform::serial_receive(0), expected);

  for (unsigned char c : {'o', '\n', '\r', '\x03'}) EXPECT_EQ(platform::serial_send(0, c), platform::kSerialSendReady | c);
  EXPECT_EQ(pty.received(), "o\n\r\x03");
}

TEST_F(SerialTest, ReceiveWithNothingToReadTimesOut) {
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::serial_receive(0), platform::kSerialTimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - began, 35ms);
}

TEST_F(SerialTest, AbsentPortsAnswerWithTheTimeOutBit) {
  EXPECT_EQ(platform::serial_init(1), platform::kSerialTimedOut);
  EXPECT_EQ(platform::serial_receive(1), platform::kSerialTimedOut);
  EXPECT_EQ(platform::serial_send(1, 'x') & platform::kSerialTimedOut, platform::kSerialTimedOut);
  for (int port : {-1, 2, 99}) {
    EXPECT_EQ(platform::serial_init(port), platform::kSerialTimedOut);
    EXPECT_EQ(platform::serial_receive(port), platform::kSerialTimedOut);
  }
}

}  // namespace
