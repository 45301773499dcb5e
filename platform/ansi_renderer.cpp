#include "platform/ansi_renderer.hpp"

#include <algorithm>

namespace platform {

std::string sgr_for(std::uint8_t attr) {
  // DOS numbers blue 1 and red 4; ANSI the other way round.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  std::string s = "\x1b[0;";
  s += std::to_string((fg & 8 ? 90 : 30) + kAnsi[fg & 7]);
  s += ';';
  s += std::to_string(40 + kAnsi[bg]);
  if (attr & 0x80) s += ";5";
  s += 'm';
  return s;
}

Window follow_cursor(const Window& previous, int cursor_column, int cursor_row, int term_cols, int term_rows) {
  // Moves `first` just far enough that `at` lies in first..first+size-1,
  // without showing anything past the model's edge.
  auto follow = [](int first, int at, int size, int model_size) {
    first = std::clamp(first, at - size + 1, at);
    return std::clamp(first, 0, model_size - size);
  };
  Window w;
  w.rows = std::clamp(term_rows, 1, kScreenRows);
  w.cols = std::clamp(term_cols, 1, kScreenCols);
  w.top = follow(previous.top, cursor_row, w.rows, kScreenRows);
  w.left = follow(previous.left, cursor_column, w.cols, kScreenCols);
  return w;
}

void AnsiRenderer::invalidate() {
  valid_ = false;
  sgr_ = -1;
  cursor_shown_ = -1;
  cursor_row_ = cursor_col_ = -1;
}

namespace {

void append_cup(std::string& out, int row0, int col0) {
  out += "\x1b[";
  out += std::to_string(row0 + 1);
  out += ';';
  out += std::to_string(col0 + 1);
  out += 'H';
}

const char* cursor_sequence(int type) {
  switch (type) {
    case kNoCursor: return "\x1b[?25l";
    case kSolidCursor: return "\x1b[?25h\x1b[1 q";  // blinking block
    default: return "\x1b[?25h\x1b[3 q";            // blinking underline
  }
}

}  // namespace

std::string AnsiRenderer::render(Screen& s, int term_cols, int term_rows) {
  std::string out;
  term_cols = std::max(term_cols, 1);
  term_rows = std::max(term_rows, 1);
  if (!valid_ || term_cols != term_cols_ || term_rows != term_rows_) {
    // A terminal larger than the model keeps blank around it.
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_.fill(kUnknown);
    valid_ = true;
    term_cols_ = term_cols;
    term_rows_ = term_rows;
    sgr_ = -1;
    cursor_row_ = cursor_col_ = 0;  // the clear leaves it at home
  }
  window_ = follow_cursor(window_, s.column(), s.row(), term_cols, term_rows);
  const Window& w = window_;

  // Where the terminal's cursor is (-1 unknown).
  int tr = cursor_row_, tc = cursor_col_;
  for (int r = 0; r < w.rows; ++r) {
    for (int c = 0; c < w.cols; ++c) {
      const Cell& cell = s.at(w.left + c, w.top + r);
      const auto packed = static_cast<std::uint16_t>(cell.ch | (cell.attr << 8));
      auto& was = shown_[static_cast<std::size_t>(r * kScreenCols + c)];
      if (was == packed) continue;
      if (tr != r || tc != c) append_cup(out, r, c);
      if (sgr_ != cell.attr) {
        out += sgr_for(cell.attr);
        sgr_ = cell.attr;
      }
      append_utf8(out, cp437_to_unicode(cell.ch));
      was = packed;
      tr = r;
      tc = c + 1;
      // In the last column the terminal waits to wrap: where the next
      // character would land depends on the terminal, so always move.
      if (tc >= term_cols) tr = tc = -1;
    }
  }
  const int cr = s.row() - w.top, cc = s.column() - w.left;
  if (tr != cr || tc != cc) append_cup(out, cr, cc);
  cursor_row_ = cr;
  cursor_col_ = cc;
  if (cursor_shown_ != s.cursor_type()) {
    out += cursor_sequence(s.cursor_type());
    cursor_shown_ = s.cursor_type();
  }
  if (s.take_bell()) out += '\a';
  return out;
}

}  // namespace platform
