#include "platform/console.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/ansi_renderer.hpp"
#include "platform/signals_held.hpp"
#include "platform/terminal_resize.hpp"
#include "platform/terminal_restore.hpp"
#include "platform/terminal_stop.hpp"

namespace platform {

// ---------------------------------------------------------------------------
// Screen model

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::fill_row(int row0, std::uint8_t attr) {
  for (int c = 0; c < kScreenCols; ++c) cell(c, row0) = Cell{' ', attr};
}

void Screen::line_feed() {
  if (row_ < kScreenRows - 1) {
    ++row_;
    return;
  }
  // The BIOS scrolls with the attribute found under the cursor.
  const std::uint8_t fill = cell(col_, row_).attr;
  std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin());
  fill_row(kScreenRows - 1, fill);
}

void Screen::put(std::uint8_t byte) {
  switch (byte) {
    case 7:
      bell_ = true;
      return;
    case 8:
      if (col_ > 0) --col_;
      return;
    case 9:  // the console driver expands tabs to the next multiple of 8
      do put(' ');
      while (col_ % 8 != 0);
      return;
    case 10:  // the runtime's text mode writes a newline as CR LF
      col_ = 0;
      line_feed();
      return;
    case 13:
      col_ = 0;
      return;
    default:
      cell(col_, row_).ch = byte;
      if (++col_ == kScreenCols) {
        col_ = 0;
        line_feed();
      }
  }
}

void Screen::write(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) put(bytes[i]);
}

void Screen::gotoxy(int column, int row) {
  if (column < 1 || column > kScreenCols || row < 1 || row > kScreenRows) return;
  col_ = column - 1;
  row_ = row - 1;
}

void Screen::clrscr() {
  cells_.fill(Cell{' ', attr_});
  col_ = row_ = 0;
}

void Screen::insline() {
  for (int r = kScreenRows - 1; r > row_; --r)
    std::copy_n(&cell(0, r - 1), kScreenCols, &cell(0, r));
  fill_row(row_, attr_);
}

void Screen::delline() {
  for (int r = row_; r < kScreenRows - 1; ++r)
    std::copy_n(&cell(0, r + 1), kScreenCols, &cell(0, r));
  fill_row(kScreenRows - 1, attr_);
}

void Screen::copy_rows_up() { std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin()); }

void Screen::textcolor(int colour) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (colour & 0x8F));
}
void Screen::textbackground(int colour) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}
void Screen::highvideo() { attr_ |= 0x08; }

void Screen::set_cursor_type(int type) {
  if (type >= kNoCursor && type <= kNormalCursor) cursor_type_ = type;
}

std::string Screen::row_text(int row0) const {
  std::string s;
  for (int c = 0; c < kScreenCols; ++c) s += static_cast<char>(at(c, row0).ch);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

bool Screen::take_bell() { return std::exchange(bell_, false); }

// ---------------------------------------------------------------------------
// Code page 437

namespace {

constexpr char16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t cp437_to_unicode(std::uint8_t c) { return kCp437[c]; }

int unicode_to_cp437(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
  for (int c = 1; c < 256; ++c)
    if (c != 0x20 && kCp437[c] == u) return c;
  return -1;
}

void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// ---------------------------------------------------------------------------
// The process's console

namespace {

// Set once standard output has lost its reader (a pipe or socket whose
// other end was closed): what is printed from then on reaches nobody.
volatile sig_atomic_t output_gone = 0;

void note_write_failure(int fd, int error) {
  if (fd == STDOUT_FILENO && error == EPIPE) output_gone = 1;
}

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      note_write_failure(fd, errno);
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void flush_stdout() {
  if (std::fflush(stdout) != 0) note_write_failure(STDOUT_FILENO, errno);
}

double now_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Printed bytes as a terminal shows them without the screen model: the
// controls the model acts on pass, every other byte is its glyph.
std::string teletype_text(const std::uint8_t* bytes, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    if (b == 7 || b == 8 || b == 9 || b == 10 || b == 13)
      out += static_cast<char>(b);
    else
      append_utf8(out, cp437_to_unicode(b));
  }
  return out;
}

// Whether the terminal shows the alternate screen; read by the undo at exit
// and in signal handlers.
volatile sig_atomic_t alternate_screen_on = 0;
// Whether the environment's screen is the one on the terminal (from the
// first drawing until the terminal is handed to someone else): a stop
// gives it back for the while, the continue brings it back.
volatile sig_atomic_t screen_held = 0;

void leave_alternate_screen_now() {
  if (!alternate_screen_on) return;
  alternate_screen_on = 0;
  write_all(STDOUT_FILENO, kLeaveAlternateScreen, sizeof kLeaveAlternateScreen - 1);
}

// After a stop: the next drawing enters the alternate screen again when the
// stop left it, and paints everything, for the shell drew on the terminal.
void retake_screen_now() {
  if (screen_held) terminal_content_lost();
}

struct Console {
  ConsoleMode mode;
  Screen model;
  AnsiRenderer renderer;
  double last_draw = 0;
  // Nothing is drawn before something reached the model, so a run that ends
  // at once leaves the terminal untouched.
  bool touched = false;
  // The screen was handed over for good: output goes on as a teletype's.
  bool handed_over = false;

  Console() {
    const char* m = std::getenv("KORVA_CONSOLE");
    if (m && std::strcmp(m, "ansi") == 0)
      mode = ConsoleMode::kAnsi;
    else if (m && std::strcmp(m, "plain") == 0)
      mode = ConsoleMode::kPlain;
    else
      mode = isatty(STDOUT_FILENO) ? ConsoleMode::kAnsi : ConsoleMode::kPlain;
    if (mode == ConsoleMode::kAnsi) {
      restore_terminal_on_exit(leave_alternate_screen_now);
      hand_over_terminal_on_stop(leave_alternate_screen_now, retake_screen_now);
      watch_terminal_size();
    }
  }

  void draw() {
    if (!touched || handed_over || output_gone) return;
    flush_stdout();
    const auto whole_drawings_only = stop_held_off();
    std::string out;
    if (!alternate_screen_on) {
      out = kEnterAlternateScreen;
      alternate_screen_on = 1;
      screen_held = 1;
      renderer.invalidate();
    }
    // Whatever the terminal did with its content on a resize, paint afresh.
    if (take_terminal_resize()) renderer.invalidate();
    int cols = kScreenCols, rows = kScreenRows;
    terminal_size(STDOUT_FILENO, cols, rows);
    out += renderer.render(model, cols, rows);
    write_all(STDOUT_FILENO, out.data(), out.size());
    last_draw = now_seconds();
  }
};

Console& the_console() {
  static Console c;
  return c;
}

}  // namespace

int console_output_watch() {
  // Only a pipe or a socket can lose its reader.
  static const int fd = [] {
    struct stat st {};
    const bool may_close = fstat(STDOUT_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    return may_close ? STDOUT_FILENO : -1;
  }();
  return fd;
}

bool console_output_closed() {
  if (output_gone) return true;
  pollfd p{console_output_watch(), 0, 0};
  if (p.fd >= 0 && ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP))) output_gone = 1;
  return output_gone != 0;
}

ConsoleMode console_mode() { return the_console().mode; }

Screen& screen() {
  Console& c = the_console();
  c.touched = true;
  return c.model;
}

void console_out(const std::uint8_t* bytes, std::size_t n) {
  Console& c = the_console();
  c.touched = true;
  c.model.write(bytes, n);
  if (output_gone) return;
  if (c.mode == ConsoleMode::kPlain) {
    if (std::fwrite(bytes, 1, n, stdout) != n) note_write_failure(STDOUT_FILENO, errno);
    return;
  }
  if (c.handed_over) {
    const std::string text = teletype_text(bytes, n);
    write_all(STDOUT_FILENO, text.data(), text.size());
    return;
  }
  // A long stretch of output without a key wait still shows now and then.
  if (now_seconds() - c.last_draw > 0.04) c.draw();
}

void console_sync() {
  Console& c = the_console();
  if (c.mode == ConsoleMode::kPlain) {
    flush_stdout();
    return;
  }
  c.draw();
}

void console_release() {
  flush_stdout();
  if (the_console().mode != ConsoleMode::kAnsi) return;
  screen_held = 0;
  leave_alternate_screen_now();
}

void console_hand_over_for_good() {
  console_release();
  the_console().handed_over = true;
}

void console_reclaim() {
  Console& c = the_console();
  if (c.mode == ConsoleMode::kAnsi) c.draw();
}

}  // namespace platform
