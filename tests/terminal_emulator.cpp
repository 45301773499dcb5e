/*
 * Turns a stream of output bytes into the screen a terminal would show. feed() sorts the bytes by
 * parser state into characters, control codes, two-byte escapes and CSI sequences, and the
 * handlers it calls move the cursor, change the pen or rewrite cells. Parser state lives in
 * members, so a sequence or a UTF-8 character may be split between two calls. Printing, erasing
 * and scrolling act on whichever buffer screen() picks, and only lines leaving the normal one
 * enter the scrollback.
 */
#include "tests/terminal_emulator.hpp"

#include <algorithm>

#include "platform/console.hpp"

namespace vt {

std::string utf8(char32_t u) {
  std::string out;
  platform::append_utf8(out, u);
  return out;
}

Terminal::Terminal(int cols, int rows)
    : cols_(cols), rows_(rows), main_(static_cast<std::size_t>(cols * rows)), alt_(main_) {}

void Terminal::resize(int cols, int rows) {
  auto resized = [&](const std::vector<Cell>& old) {
    std::vector<Cell> out(static_cast<std::size_t>(cols * rows));
    for (int r = 0; r < std::min(rows, rows_); ++r)
      for (int c = 0; c < std::min(cols, cols_); ++c)
        out[static_cast<std::size_t>(r * cols + c)] = old[static_cast<std::size_t>(r * cols_ + c)];
    return out;
  };
  // Both copies must come before cols_ and rows_ change, because resized() reads the old row
  // length from them: going from 10 to 20 columns, column 2 of row 1 moves from index 12 to 22.
  main_ = resized(main_);
  alt_ = resized(alt_);
  cols_ = cols;
  rows_ = rows;
  col_ = std::min(col_, cols - 1);
  row_ = std::min(row_, rows - 1);
  pending_wrap_ = false;
}

std::string Terminal::row_text_of(const std::vector<Cell>& buffer, int row) const {
  std::string s;
  for (int c = 0; c < cols_; ++c) s += utf8(buffer[static_cast<std::size_t>(row * cols_ + c)].ch);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string Terminal::row_text(int row) const { return row_text_of(screen(), row); }

std::string Terminal::text_of(const std::vector<Cell>& buffer) const {
  std::string all;
  for (int r = 0; r < rows_; ++r) all += row_text_of(buffer, r) + "\n";
  while (all.ends_with("\n\n")) all.pop_back();
  // The loop above stops at one newline, so a blank screen arrives here as "\n".
  return all == "\n" ? "" : all;
}

std::string Terminal::text() const { return text_of(screen()); }

std::string Terminal::normal_text() const {
  std::string all;
  for (const auto& line : scrollback_) all += line + "\n";
  return all + text_of(main_);
}

void Terminal::feed(std::string_view bytes) {
  for (const char raw : bytes) {
    const auto b = static_cast<unsigned char>(raw);
    if (state_ == State::kEscape) {
      if (b == '[') {
        state_ = State::kCsi;
        seq_.clear();
      } else {
        state_ = State::kGround;
        escape(static_cast<char>(b));
      }
      continue;
    }
    if (state_ == State::kCsi) {
      // A byte from 0x40 to 0x7E ends the sequence: for ESC [ 12;5H, seq_ holds "12;5" and csi()
      // gets 'H'.
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::kGround;
        csi(static_cast<char>(b));
      } else {
        seq_ += static_cast<char>(b);
      }
      continue;
    }
    // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC, which is
    // printed.
    if (utf8_need_ > 0 && (b & 0xC0) == 0x80) {
      utf8_ = (utf8_ << 6) | (b & 0x3F);
      if (--utf8_need_ == 0) print(utf8_);
      continue;
    }
    // Any other byte drops a character left unfinished, and is then handled on its own.
    utf8_need_ = 0;
    if (b == 0x1B) {
      state_ = State::kEscape;
    } else if (b < 0x20 || b == 0x7F) {
      control(static_cast<char>(b));
    } else if (b < 0x80) {
      print(b);
    } else if (b >= 0xC0) {
      utf8_need_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
      utf8_ = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
    } else {
      unknown.push_back("stray UTF-8 continuation byte");
    }
  }
}

void Terminal::print(char32_t ch) {
  // A character in the last column leaves the cursor there and only notes the wrap. With 80
  // columns the 80th character stays in column 79, and the 81st moves to the next row first, or
  // overwrites column 79 when autowrap is off.
  if (pending_wrap_ && autowrap_) {
    col_ = 0;
    line_feed();
  }
  pending_wrap_ = false;
  Cell& c = cell(col_, row_);
  c = pen_;
  c.ch = ch;
  if (col_ == cols_ - 1)
    pending_wrap_ = true;
  else
    ++col_;
}

void Terminal::line_feed() {
  pending_wrap_ = false;
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  // The top row must be saved before the copy below overwrites it.
  if (!alternate_) scrollback_.push_back(row_text(0));
  auto& s = screen();
  std::copy(s.begin() + cols_, s.end(), s.begin());
  Cell blank;
  blank.bg = pen_.bg;  // new lines take the current background
  std::fill(s.end() - cols_, s.end(), blank);
}

void Terminal::erase(int from_col, int from_row, int to_col, int to_row) {
  Cell blank;
  blank.bg = pen_.bg;
  // With 80 columns, column 5 of row 2 to column 79 of row 23 is index 165 to 1919.
  const int from = from_row * cols_ + from_col, to = to_row * cols_ + to_col;
  for (int i = from; i <= to; ++i) screen()[static_cast<std::size_t>(i)] = blank;
}

void Terminal::control(char c) {
  switch (c) {
    case '\r':
      col_ = 0;
      pending_wrap_ = false;
      break;
    case '\n':
      line_feed();
      break;
    case '\b':
      if (col_ > 0) --col_;
      pending_wrap_ = false;
      break;
    case '\a':  // a bell shows nothing
      break;
    case '\t':
      // Tab stops lie every eight columns: 5 goes to 8, and 8 to 16.
      col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8);
      break;
    default:
      unknown.push_back("control " + std::to_string(static_cast<int>(static_cast<unsigned char>(c))));
  }
}

void Terminal::escape(char final) {
  switch (final) {
    case '7':
      // Mode 1049 uses this slot too, so entering the alternate screen replaces a position saved
      // here.
      saved_ = {col_, row_, pen_};
      break;
    case '8':
      col_ = saved_.col;
      row_ = saved_.row;
      pen_ = saved_.pen;
      pending_wrap_ = false;
      break;
    default:
      unknown.push_back(std::string("ESC ") + final);
  }
}

std::vector<int> Terminal::params() const {
  std::vector<int> out;
  std::string digits;
  // The added ";" closes the last number. "5;;7" gives 5, -1, 7, and an empty sequence gives a
  // single -1, so callers can read p[0] unchecked.
  for (char c : seq_ + ";") {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == ';') {
      out.push_back(digits.empty() ? -1 : std::stoi(digits));
      digits.clear();
    }
  }
  return out;
}

void Terminal::csi(char final) {
  const bool is_private = !seq_.empty() && seq_[0] == '?';
  const bool space = !seq_.empty() && seq_.back() == ' ';
  const std::vector<int> p = params();
  auto arg = [&](std::size_t i, int fallback) { return i < p.size() && p[i] > 0 ? p[i] : fallback; };
  if (space && final == 'q') {
    cursor_style_ = std::max(0, p[0]);
    return;
  }
  if (is_private && (final == 'h' || final == 'l')) {
    mode(p, final == 'h');
    return;
  }
  pending_wrap_ = false;
  switch (final) {
    case 'H':
    case 'f':
      // Positions count from 1 in the sequence and from 0 here; 99;200 on an 80 by 24 screen lands
      // on row 23, column 79.
      row_ = std::clamp(arg(0, 1), 1, rows_) - 1;
      col_ = std::clamp(arg(1, 1), 1, cols_) - 1;
      return;
    case 'A': row_ = std::max(0, row_ - arg(0, 1)); return;
    case 'B': row_ = std::min(rows_ - 1, row_ + arg(0, 1)); return;
    case 'C': col_ = std::min(cols_ - 1, col_ + arg(0, 1)); return;
    case 'D': col_ = std::max(0, col_ - arg(0, 1)); return;
    case 'J': {
      const int how = std::max(0, p[0]);
      if (how == 0) erase(col_, row_, cols_ - 1, rows_ - 1);
      else if (how == 1) erase(0, 0, col_, row_);
      else if (how == 2) erase(0, 0, cols_ - 1, rows_ - 1);
      else unknown.push_back("CSI " + seq_ + "J");
      return;
    }
    case 'K': {
      const int how = std::max(0, p[0]);
      if (how == 0) erase(col_, row_, cols_ - 1, row_);
      else if (how == 1) erase(0, row_, col_, row_);
      else erase(0, row_, cols_ - 1, row_);
      return;
    }
    case 'm':
      sgr(p);
      return;
    default:
      unknown.push_back("CSI " + seq_ + final);
  }
}

void Terminal::sgr(const std::vector<int>& p) {
  for (int n : p) {
    // Codes apply from left to right, so 0;31 resets the pen and then sets the colour.
    if (n <= 0) pen_ = Cell{};
    else if (n == 5) pen_.blink = true;
    else if (n == 25) pen_.blink = false;
    else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) pen_.fg = n;
    else if (n == 39) pen_.fg = kDefaultColour;
    else if (n >= 40 && n <= 47) pen_.bg = n;
    else if (n == 49) pen_.bg = kDefaultColour;
    else unknown.push_back("SGR " + std::to_string(n));
  }
}

void Terminal::mode(const std::vector<int>& p, bool set) {
  for (int n : p) {
    if (n == 25) {
      cursor_visible_ = set;
    } else if (n == 7) {
      autowrap_ = set;
    } else if (n == 1049) {
      // A repeated switch must do nothing, or it would save the alternate screen's cursor over the
      // normal one and blank the cells in use.
      if (set == alternate_) continue;
      if (set) {
        saved_ = {col_, row_, pen_};
        alternate_ = true;
        std::fill(alt_.begin(), alt_.end(), Cell{});
      } else {
        alternate_ = false;
        col_ = saved_.col;
        row_ = saved_.row;
        pen_ = saved_.pen;
      }
      pending_wrap_ = false;
    } else {
      unknown.push_back(std::string("mode ?") + std::to_string(n) + (set ? "h" : "l"));
    }
  }
}

}  // namespace vt
