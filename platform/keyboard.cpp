#include "platform/keyboard.hpp"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/console.hpp"
#include "platform/terminal_resize.hpp"
#include "platform/terminal_restore.hpp"
#include "platform/terminal_stop.hpp"

namespace platform {

// ---------------------------------------------------------------------------
// Decoding

namespace {

// BIOS scan codes of the extended keys, by the modifier held.
struct Scan {
  int plain, shift, ctrl, alt;
};
constexpr Scan kUp{72, 72, 141, 152}, kDown{80, 80, 145, 160}, kLeft{75, 75, 115, 155}, kRight{77, 77, 116, 157},
    kHome{71, 71, 119, 151}, kEnd{79, 79, 117, 159}, kPgUp{73, 73, 132, 153}, kPgDn{81, 81, 118, 161},
    kIns{82, 82, 146, 162}, kDel{83, 83, 147, 163};

Scan function_key(int n) {  // n = 1..12
  if (n <= 10) return {58 + n, 83 + n, 93 + n, 103 + n};
  return {122 + n, 124 + n, 126 + n, 128 + n};  // F11 133, F12 134 ...
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
int pick(const Scan& s, KeyModifiers held) {
  if (held.ctrl) return s.ctrl;
  if (held.alt) return s.alt;
  if (held.shift) return s.shift;
  return s.plain;
}

int pick(const Scan& s, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  return pick(s, KeyModifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0});
}

bool letter_key(char final, Scan& out) {
  switch (final) {
    case 'A': out = kUp; return true;
    case 'B': out = kDown; return true;
    case 'C': out = kRight; return true;
    case 'D': out = kLeft; return true;
    case 'H': out = kHome; return true;
    case 'F': out = kEnd; return true;
    case 'P': out = function_key(1); return true;
    case 'Q': out = function_key(2); return true;
    case 'R': out = function_key(3); return true;
    case 'S': out = function_key(4); return true;
    default: return false;
  }
}

bool tilde_key(int code, Scan& out) {
  switch (code) {
    case 1: case 7: out = kHome; return true;
    case 2: out = kIns; return true;
    case 3: out = kDel; return true;
    case 4: case 8: out = kEnd; return true;
    case 5: out = kPgUp; return true;
    case 6: out = kPgDn; return true;
    case 11: case 12: case 13: case 14: case 15: out = function_key(code - 10); return true;
    case 17: case 18: case 19: case 20: case 21: out = function_key(code - 11); return true;
    case 23: case 24: out = function_key(code - 12); return true;
    default: return false;
  }
}

constexpr std::size_t kLongestSequence = 16;

}  // namespace

int extended_scan_code(ExtendedKey key, KeyModifiers held) {
  constexpr Scan kKeys[] = {kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel};
  return pick(kKeys[static_cast<int>(key)], held);
}

int function_key_scan_code(int n, KeyModifiers held) { return pick(function_key(n), held); }

std::uint8_t KeyDecoder::pop_key() {
  const std::uint8_t k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::extended(int scan) {
  keys_.push_back(0);
  keys_.push_back(static_cast<std::uint8_t>(scan));
}

void KeyDecoder::finish_csi() {
  // seq_ is ESC [ params final
  const char final = seq_.back();
  std::vector<int> params{0};
  for (std::size_t i = 2; i + 1 < seq_.size(); ++i) {
    const char ch = seq_[i];
    if (ch >= '0' && ch <= '9')
      params.back() = params.back() * 10 + (ch - '0');
    else if (ch == ';')
      params.push_back(0);
  }
  const int modifier = params.size() > 1 ? params[1] : 0;
  Scan s{};
  if (final == '~') {
    if (tilde_key(params[0], s)) extended(pick(s, modifier));
  } else if (final == 'Z') {
    extended(15);  // Shift-Tab
  } else if (letter_key(final, s)) {
    extended(pick(s, modifier));
  }
  // Anything else is a sequence no DOS key has: dropped.
}

void KeyDecoder::feed(std::uint8_t b) {
  if (utf8_need_ > 0) {
    if ((b & 0xC0) == 0x80) {
      utf8_cp_ = (utf8_cp_ << 6) | (b & 0x3F);
      if (--utf8_need_ == 0) {
        const int c = unicode_to_cp437(utf8_cp_);
        keys_.push_back(static_cast<std::uint8_t>(c < 0 ? '?' : c));
      }
      return;
    }
    utf8_need_ = 0;
    keys_.push_back('?');  // a broken character, then this byte afresh
  }
  if (!seq_.empty()) {
    seq_ += static_cast<char>(b);
    const std::size_t n = seq_.size();
    if (n == 2) {
      if (b == '[' || b == 'O') return;
      // Esc followed by an ordinary key: both keys, as typed.
      seq_.clear();
      keys_.push_back(27);
      feed(b);
      return;
    }
    if (seq_[1] == 'O') {  // SS3: one final byte
      Scan s{};
      if (letter_key(static_cast<char>(b), s)) extended(s.plain);
      seq_.clear();
      return;
    }
    if (n == 3 && b == '[') return;  // the Linux console's ESC [ [ A..E
    if (seq_[2] == '[') {
      if (b >= 'A' && b <= 'E') extended(function_key(b - 'A' + 1).plain);
      seq_.clear();
      return;
    }
    if (b >= 0x40 && b <= 0x7E) {
      finish_csi();
      seq_.clear();
    } else if (b < 0x20 || b > 0x3F || n >= kLongestSequence) {
      seq_.clear();  // not a sequence after all: dropped
    }
    return;
  }
  if (b == 27) {
    seq_.assign(1, static_cast<char>(27));
  } else if (b == 127) {
    keys_.push_back(8);
  } else if (b >= 0xC2 && b <= 0xF4) {
    utf8_need_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    utf8_cp_ = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
  } else if (b >= 0x80) {
    keys_.push_back('?');
  } else {
    keys_.push_back(b);
  }
}

void KeyDecoder::end_of_burst() {
  if (utf8_need_ > 0) {
    utf8_need_ = 0;
    keys_.push_back('?');
  }
  if (seq_.empty()) return;
  // A lone Esc is the Esc key; a cut sequence is lost.
  if (seq_.size() == 1) keys_.push_back(27);
  else if (seq_.size() == 2) {
    keys_.push_back(27);
    keys_.push_back(static_cast<std::uint8_t>(seq_[1]));
  }
  seq_.clear();
}

// ---------------------------------------------------------------------------
// Standard input

namespace {

constexpr int kSequenceGapMs = 30;  // bytes of one key arrive closer than this

struct Input {
  bool terminal = isatty(STDIN_FILENO) != 0;
  bool saved_valid = false;
  bool ended = false;
  KeyDecoder decoder;       // terminal input
  std::deque<std::uint8_t> piped;  // other input, bytes as they are

  bool has_key() const { return terminal ? decoder.has_key() : !piped.empty(); }
  std::uint8_t front() const { return terminal ? decoder.next_key() : piped.front(); }
  std::uint8_t pop() {
    if (terminal) return decoder.pop_key();
    const std::uint8_t k = piped.front();
    piped.pop_front();
    return k;
  }

  // A standard output that lost its reader ends the input as well: the
  // keys that wait are dropped and no more are taken.
  bool output_closed() {
    if (!console_output_closed()) return false;
    ended = true;
    while (has_key()) pop();
    return true;
  }

  // Waits up to `timeout_ms` (-1: for ever) for input and takes what came.
  // A change of the terminal's size ends the wait early and is drawn at once,
  // and so does the loss of standard output's reader (seen as an error on
  // it when it is a pipe or a socket).
  void fill(int timeout_ms) {
    if (ended || output_closed()) return;
    pollfd p[3] = {{STDIN_FILENO, POLLIN, 0}, {console_output_watch(), 0, 0}, {terminal_resize_fd(), POLLIN, 0}};
    const int r = ::poll(p, 3, timeout_ms);
    if (r < 0 && errno != EINTR) {
      ended = true;
      return;
    }
    if (r > 0 && output_closed()) return;
    if (r > 0 && (p[2].revents & POLLIN)) console_sync();
    if (r <= 0 || p[0].revents == 0) return;
    std::uint8_t buf[256];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0) {
      if (errno != EINTR && errno != EAGAIN) ended = true;
      return;
    }
    if (n == 0) {
      ended = true;
      if (terminal) decoder.end_of_burst();
      return;
    }
    for (ssize_t i = 0; i < n; ++i) {
      if (terminal)
        decoder.feed(buf[i]);
      else
        piped.push_back(buf[i]);
    }
    if (terminal && decoder.pending()) {
      pollfd q{STDIN_FILENO, POLLIN, 0};
      if (::poll(&q, 1, kSequenceGapMs) > 0)
        fill(0);
      else
        decoder.end_of_burst();
    }
  }
};

Input& input() {
  static Input in;
  return in;
}

// The terminal modes, and where the terminal stands; read by the
// signal-time restore and by the return after a stop.
volatile sig_atomic_t tty_held = 0;    // the environment wants it raw (not a child)
volatile sig_atomic_t tty_is_raw = 0;  // it is raw as far as we know
termios tty_saved{}, tty_raw{};

void restore_tty_now() {
  if (tty_is_raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &tty_saved);
    tty_is_raw = 0;
  }
}

// After a stop: a shell may have put its own mode on the terminal even
// when nothing was given back (SIGSTOP), so the raw mode is set again.
void retake_tty_now() {
  if (!tty_held) return;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &tty_raw) == 0) tty_is_raw = 1;
}

}  // namespace

void keyboard_raw() {
  Input& in = input();
  if (!in.terminal || tty_held) return;
  if (!in.saved_valid) {
    if (tcgetattr(STDIN_FILENO, &tty_saved) != 0) {
      in.terminal = false;  // not usable as a terminal after all
      return;
    }
    in.saved_valid = true;
    tty_raw = tty_saved;
    tty_raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT | INPCK);
    tty_raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    tty_raw.c_cflag |= CS8;
    tty_raw.c_cc[VMIN] = 1;
    tty_raw.c_cc[VTIME] = 0;
    restore_terminal_on_exit(restore_tty_now);
    hand_over_terminal_on_stop(restore_tty_now, retake_tty_now);
  }
  // Marked first, so that a stop in between still gives the terminal back.
  tty_held = 1;
  tty_is_raw = 1;
  // TCSANOW keeps keys typed before start-up: they are the keys that wait.
  if (tcsetattr(STDIN_FILENO, TCSANOW, &tty_raw) != 0) {
    tty_is_raw = 0;
    tty_held = 0;
  }
}

void keyboard_restore() {
  if (!tty_held) return;
  tty_held = 0;
  restore_tty_now();
}

bool keyboard_is_terminal() { return input().terminal; }

bool key_waiting_within(int timeout_ms) {
  Input& in = input();
  keyboard_raw();
  if (in.output_closed() || in.has_key() || in.ended) return true;
  in.fill(timeout_ms);
  return in.has_key() || in.ended;
}

bool key_waiting() { return key_waiting_within(0); }

int read_key() {
  Input& in = input();
  keyboard_raw();
  in.output_closed();
  while (!in.has_key() && !in.ended) in.fill(-1);
  return in.has_key() ? in.pop() : -1;
}

int peek_key() {
  Input& in = input();
  keyboard_raw();
  in.output_closed();
  if (!in.has_key() && !in.ended) in.fill(0);
  return in.has_key() ? in.front() : -1;
}

void drop_waiting_keys() {
  Input& in = input();
  if (!in.terminal) return;
  keyboard_raw();
  for (;;) {
    while (in.has_key()) in.pop();
    if (in.ended) return;
    in.fill(0);
    if (!in.has_key()) return;
  }
}

bool input_ended() {
  Input& in = input();
  in.output_closed();
  return in.ended && !in.has_key();
}

}  // namespace platform
