#pragma once
// A small terminal emulator: enough of VT100/xterm to show what a terminal
// would after the environment's output (cursor moves, erases, SGR colours,
// cursor visibility and shape, the alternate screen, autowrap with the
// pending wrap of the last column, scrolling into a scrollback), so tests
// can look at the screen instead of the bytes. Sequences it does not know
// are collected in `unknown`, so a test notices output it cannot judge.
#include <string>
#include <string_view>
#include <vector>

namespace vt {

inline constexpr int kDefaultColour = -1;

struct Cell {
  char32_t ch = U' ';
  int fg = kDefaultColour;  // SGR colour number (30-37, 90-97), or default
  int bg = kDefaultColour;  // SGR colour number (40-47), or default
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

class Terminal {
 public:
  Terminal(int cols, int rows);

  void feed(std::string_view bytes);
  // The window was resized: content kept from the top left, cursor kept
  // inside.
  void resize(int cols, int rows);

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  const Cell& at(int col, int row) const { return screen()[static_cast<std::size_t>(row * cols_ + col)]; }
  // The characters of a row as UTF-8, trailing blanks removed.
  std::string row_text(int row) const;
  // Every row, each followed by a newline, trailing empty rows removed.
  std::string text() const;
  // The same of the normal screen, whichever screen is shown, after the
  // lines that scrolled off it.
  std::string normal_text() const;
  int cursor_col() const { return col_; }
  int cursor_row() const { return row_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_style() const { return cursor_style_; }  // 0 = the terminal's default
  bool alternate() const { return alternate_; }
  // Colours as the next printed character would get them are the defaults.
  bool colours_default() const { return pen_ == Cell{}; }

  std::vector<std::string> unknown;

 private:
  struct Saved {
    int col = 0, row = 0;
    Cell pen;
  };

  std::vector<Cell>& screen() { return alternate_ ? alt_ : main_; }
  const std::vector<Cell>& screen() const { return alternate_ ? alt_ : main_; }
  Cell& cell(int col, int row) { return screen()[static_cast<std::size_t>(row * cols_ + col)]; }
  void print(char32_t ch);
  void line_feed();
  void erase(int from_col, int from_row, int to_col, int to_row);  // inclusive, row-major
  void control(char c);
  void escape(char final);
  void csi(char final);
  void sgr(const std::vector<int>& params);
  void mode(const std::vector<int>& params, bool set);
  std::vector<int> params() const;
  std::string row_text_of(const std::vector<Cell>& buffer, int row) const;
  std::string text_of(const std::vector<Cell>& buffer) const;

  int cols_, rows_;
  std::vector<Cell> main_, alt_;
  bool alternate_ = false;
  int col_ = 0, row_ = 0;
  bool pending_wrap_ = false;
  bool autowrap_ = true;
  Cell pen_;
  Saved saved_;
  bool cursor_visible_ = true;
  int cursor_style_ = 0;
  std::vector<std::string> scrollback_;  // lines that scrolled off the normal screen, oldest first

  enum class State { kGround, kEscape, kCsi } state_ = State::kGround;
  std::string seq_;  // parameters and intermediates of the sequence being read
  char32_t utf8_ = 0;
  int utf8_need_ = 0;
};

// A code point as UTF-8.
std::string utf8(char32_t ch);

}  // namespace vt
