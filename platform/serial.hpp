#pragma once
// COM1 and COM2 as the BIOS serial service showed them, on host serial
// devices (KORVA_COM1, KORVA_COM2; default /dev/ttyS0, /dev/ttyS1).
//
// Port 0 is COM1, port 1 is COM2. A port opens at its first use and is set
// to 9600 baud, even parity, 2 stop bits, 8 data bits, raw (no echo, no
// line editing, no translation, no flow control). Every call answers with
// the service's 16-bit result: the line status in the high byte, and the
// byte (or the modem status) in the low byte. A port that is absent, cannot
// be opened or does not answer in time gives the time-out bit.
#include <chrono>
#include <cstdint>
#include <string>

struct termios;

namespace platform {

inline constexpr std::uint16_t kSerialTimedOut = 0x8000;  // line status bit 7
inline constexpr std::uint16_t kSerialSendReady = 0x6000;  // transmitter empty

// Opens the port when needed and sets it up again. Time-out bit when the
// device cannot be had.
std::uint16_t serial_init(int port);

// Sends one byte: kSerialSendReady | byte when it went out, else the
// time-out bit with the byte.
std::uint16_t serial_send(int port, std::uint8_t byte);

// Receives one byte: the byte itself (line status 0) when one arrives within
// the receive time-out, else kSerialTimedOut.
std::uint16_t serial_receive(int port);

// The line set-up every port gets, applied to t (exposed for tests: a
// pseudo-terminal keeps only some of it).
void serial_line_setup(::termios& t);

// How long a receive (or a send on a blocked line) waits; the service's
// own count lasted about this long.
inline constexpr std::chrono::milliseconds kSerialDefaultTimeout{150};
void serial_set_timeout(std::chrono::milliseconds t);

// Uses the given host device for a port instead of the settings (tests);
// an empty path goes back to the settings. Closes the port.
void serial_use_device(int port, const std::string& host_path);

}  // namespace platform
