/*
 * Moves single bytes between callers and two host devices, answering each call with a 16-bit
 * status word. A port number picks an entry in a fixed table; that entry opens its device at first
 * use and keeps the descriptor for later calls. Send and receive then wait in poll, under one
 * shared time-out, before they write or read one byte.
 */
#include "platform/serial.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/settings.hpp"

namespace platform {

// 9600 baud, even parity, 2 stop bits, 8 data bits (the service's 0xFF),
// raw; reads return at once, the waiting is done with poll.
void serial_line_setup(termios& t) {
  // Has to come first: cfmakeraw clears the parity bit, so PARENB set before it would be lost.
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARODD | CRTSCTS);
  t.c_cflag |= CS8 | PARENB | CSTOPB | CREAD | CLOCAL;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
}

namespace {

void configure(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return;  // not a terminal: bytes pass as they are
  serial_line_setup(t);
  tcsetattr(fd, TCSANOW, &t);
}

class Port {
 public:
  Port() = default;
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;
  ~Port() { close(); }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // The open device, -1 when it cannot be had.
  int fd(int number) {
    if (fd_ < 0) {
      const std::string path = device_path(number);
      if (path.empty()) return -1;
      // Non-blocking, so the open does not wait for a carrier. A failed open leaves fd_ at -1, and
      // the next call tries again.
      fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ >= 0) configure(fd_);
    }
    return fd_;
  }

  std::string override_path;

 private:
  std::string device_path(int number) const {
    if (!override_path.empty()) return override_path;
    const Settings& s = settings();
    return number == 0 ? s.com1 : s.com2;
  }

  int fd_ = -1;
};

std::array<Port, 2> ports;
std::chrono::milliseconds timeout = kSerialDefaultTimeout;

Port* port_of(int number) { return number == 0 || number == 1 ? &ports[static_cast<std::size_t>(number)] : nullptr; }

// Waits for the event within the time-out, through interruptions.
bool ready(int fd, short event) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so interruptions do not stretch the wait: at 150 ms, a signal
  // after 100 ms leaves 50 for the next poll.
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, event, 0};
    const int r = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    // An error or hang-up can wake poll without the wanted event; that counts as not ready.
    if (r > 0) return (p.revents & event) != 0;
    if (r == 0 || errno != EINTR) return false;
  }
}

}  // namespace

std::uint16_t serial_init(int port) {
  Port* p = port_of(port);
  if (!p) return kSerialTimedOut;
  const int fd = p->fd(port);
  if (fd < 0) return kSerialTimedOut;
  configure(fd);
  return kSerialSendReady;
}

std::uint16_t serial_send(int port, std::uint8_t byte) {
  Port* p = port_of(port);
  const int fd = p ? p->fd(port) : -1;
  // For byte 0x41 a failure gives 0x8041 and a success 0x6041.
  if (fd < 0 || !ready(fd, POLLOUT) || ::write(fd, &byte, 1) != 1) return kSerialTimedOut | byte;
  return kSerialSendReady | byte;
}

std::uint16_t serial_receive(int port) {
  Port* p = port_of(port);
  const int fd = p ? p->fd(port) : -1;
  std::uint8_t byte = 0;
  if (fd < 0 || !ready(fd, POLLIN) || ::read(fd, &byte, 1) != 1) return kSerialTimedOut;
  return byte;
}

void serial_set_timeout(std::chrono::milliseconds t) { timeout = t; }

void serial_use_device(int port, const std::string& host_path) {
  Port* p = port_of(port);
  if (!p) return;
  // Without the close, fd() would go on returning the old device's descriptor.
  p->close();
  p->override_path = host_path;
}

}  // namespace platform
