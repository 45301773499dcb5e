#pragma once
// Keys from standard input, as DOS direct console input gave them.
//
// On a terminal: raw mode without echo or signals (Ctrl-C is the key 3),
// escape sequences turned into DOS extended keys (0, then the BIOS scan
// code), Delete/Backspace as 8, Enter as 13, UTF-8 typed text as code page
// 437. The terminal is restored at exit, on fatal signals, around children
// and while a stop from outside lasts (platform/terminal_stop.hpp). Any
// other standard input passes its bytes through as keys.
#include <cstdint>
#include <deque>
#include <string>

namespace platform {

// Turns bytes from a terminal into DOS key bytes.
class KeyDecoder {
 public:
  void feed(std::uint8_t byte);
  // No further byte came soon after: a lone Esc is the Esc key.
  void end_of_burst();
  // A sequence is half read and more bytes may complete it.
  bool pending() const { return !seq_.empty() || utf8_need_ > 0; }
  bool has_key() const { return !keys_.empty(); }
  std::uint8_t pop_key();
  std::uint8_t next_key() const { return keys_.front(); }

 private:
  void finish_csi();
  void extended(int scan);

  std::deque<std::uint8_t> keys_;
  std::string seq_;  // an escape sequence read so far, Esc included
  char32_t utf8_cp_ = 0;
  int utf8_need_ = 0;
};

// BIOS scan codes of the extended keys (given after a 0), for the terminal
// and the graphics window alike.
enum class ExtendedKey { up, down, left, right, home, end, page_up, page_down, insert, del };
struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false;
};
int extended_scan_code(ExtendedKey key, KeyModifiers held);
int function_key_scan_code(int n, KeyModifiers held);  // n = 1..12

// True when standard input is a terminal.
bool keyboard_is_terminal();
// A key waits (or the input has ended, so a read will not wait).
bool key_waiting();
// As key_waiting, but waits up to `timeout_ms` for a key to come.
bool key_waiting_within(int timeout_ms);
// The next key, waiting for it; -1 once the input has ended. A standard
// output that lost its reader (platform/console.hpp) ends the input too:
// the keys that wait are dropped.
int read_key();
// The key that waits, left waiting; -1 when none waits.
int peek_key();
// Drops keys that wait. Only a terminal has typed-ahead keys: bytes piped
// in are the run's script and stay.
void drop_waiting_keys();
bool input_ended();

// Terminal mode: raw while the environment runs, the saved mode while a
// child runs and after exit.
void keyboard_raw();
void keyboard_restore();

}  // namespace platform
