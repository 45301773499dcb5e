#pragma once
// Draws the 80x25 screen model on an ANSI terminal of any size.
//
// A terminal of at least 80x25 shows the whole model in its top left corner.
// A smaller one shows a window of the model that follows the cursor: the
// cursor's row and column are always in view, so the prompt and the line
// being typed can be seen, and the window moves no more than it must.
//
// The renderer remembers what every terminal cell shows and sends only the
// cells whose content changed, as long as nobody else writes to the
// terminal; when someone did (a resize, a child program), `invalidate`
// makes the next drawing clear the terminal and paint everything.
#include <array>
#include <cstdint>
#include <string>

#include "platform/console.hpp"

namespace platform {

// The part of the model on the terminal: model rows top..top+rows-1 and
// columns left..left+cols-1, shown from the terminal's top left corner.
struct Window {
  int top = 0, left = 0, rows = kScreenRows, cols = kScreenCols;
  bool operator==(const Window&) const = default;
};

// The window that keeps (cursor_column, cursor_row) in view on a terminal
// of the given size, moved as little as possible from `previous`.
Window follow_cursor(const Window& previous, int cursor_column, int cursor_row, int term_cols, int term_rows);

class AnsiRenderer {
 public:
  AnsiRenderer() { invalidate(); }

  // The escape bytes that bring a terminal of the given size up to `s`.
  std::string render(Screen& s, int term_cols, int term_rows);
  // The terminal's content is unknown: the next drawing starts from a
  // cleared terminal.
  void invalidate();
  const Window& window() const { return window_; }

 private:
  // What each terminal cell shows, by terminal row and column (character
  // and attribute packed; kUnknown where it is not known).
  static constexpr std::uint16_t kUnknown = 0xFFFF;
  std::array<std::uint16_t, kScreenCols * kScreenRows> shown_{};
  bool valid_ = false;
  int term_cols_ = 0, term_rows_ = 0;
  Window window_;
  int sgr_ = -1;           // attribute the terminal draws with, -1 unknown
  int cursor_shown_ = -1;  // cursor type set on the terminal, -1 unknown
  int cursor_row_ = -1, cursor_col_ = -1;  // terminal cursor, -1 unknown
};

// SGR sequence for a DOS attribute (colours in DOS order mapped to ANSI).
std::string sgr_for(std::uint8_t attr);

// The alternate screen, as full-screen terminal programs use it. Entering
// saves the user's screen and cursor; leaving brings them back, with the
// colours, the cursor and its shape as the terminal had them by default.
inline constexpr char kEnterAlternateScreen[] = "\x1b[?1049h";
inline constexpr char kLeaveAlternateScreen[] = "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1049l";

}  // namespace platform
