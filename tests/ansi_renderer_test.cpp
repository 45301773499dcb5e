// The ANSI renderer, judged by what a terminal shows after its output.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/ansi_renderer.hpp"
#include "tests/terminal_emulator.hpp"

namespace {

using platform::AnsiRenderer;
using platform::Screen;
using platform::Window;

// Drives a Screen model with code page 437 bytes and cursor calls, has AnsiRenderer turn the model
// into escape sequences, and checks those either as exact bytes or by feeding them to an emulated
// terminal that is compared with the model cell by cell. The renderer remembers what it has
// already sent, so its output must reach the same terminal in order. When something else writes to
// that terminal or resizes it, invalidate() has to come before the next render().
void print(Screen& s, const std::string& text) {
  s.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The cell a terminal should show for a model cell.
vt::Cell expected_cell(const platform::Cell& m) {
  // DOS colours have blue as bit 0 and red as bit 2, ANSI the reverse, so the table swaps these
  // bits: 1 (blue) becomes 4, and 6 becomes 3.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  vt::Cell c;
  c.ch = platform::cp437_to_unicode(m.ch);
  c.fg = ((m.attr & 8) ? 90 : 30) + kAnsi[m.attr & 7];
  // Three bits only: bit 7 of the attribute is blink, not a bright background.
  c.bg = 40 + kAnsi[(m.attr >> 4) & 7];
  c.blink = (m.attr & 0x80) != 0;
  return c;
}

// "" when the terminal shows exactly the window of the model, blank around
// it, with the cursor on the model's cursor; otherwise the first difference.
std::string difference(const Screen& s, const Window& w, const vt::Terminal& t) {
  // The loops run over the terminal, not the window, so leftovers outside the window are found
  // too.
  for (int r = 0; r < t.rows(); ++r) {
    for (int c = 0; c < t.cols(); ++c) {
      const bool inside = r < w.rows && c < w.cols;
      const vt::Cell want = inside ? expected_cell(s.at(w.left + c, w.top + r)) : vt::Cell{};
      const vt::Cell& got = t.at(c, r);
      if (got != want)
        return "cell " + std::to_string(c) + "," + std::to_string(r) + " shows '" + vt::utf8(got.ch) + "' " +
               std::to_string(got.fg) + "/" + std::to_string(got.bg) + ", the model '" + vt::utf8(want.ch) + "' " +
               std::to_string(want.fg) + "/" + std::to_string(want.bg) + "\n" + t.text();
    }
  }
  if (t.cursor_col() != s.column() - w.left || t.cursor_row() != s.row() - w.top)
    return "cursor at " + std::to_string(t.cursor_col()) + "," + std::to_string(t.cursor_row());
  // Checked even when the picture is right, since an unknown sequence may leave no trace in the
  // cells.
  if (!t.unknown.empty()) return "sequence the terminal does not know: " + t.unknown.front();
  return "";
}

TEST(AnsiRenderer, ColoursInDosOrder) {
  EXPECT_EQ(platform::sgr_for(0x07), "\x1b[0;37;40m");
  EXPECT_EQ(platform::sgr_for(0x1E), "\x1b[0;93;44m");  // yellow on blue
  EXPECT_EQ(platform::sgr_for(0x41), "\x1b[0;34;41m");  // blue on red
  // 0x8C is blink (0x80), background 0 and colour 12: 12 & 7 = 4 maps to 1, and bit 3 makes it 90
  // + 1 = 91.
  EXPECT_EQ(platform::sgr_for(0x8C), "\x1b[0;91;40;5m");
}

TEST(AnsiRenderer, WindowFollowsTheCursorOnSmallTerminals) {
  struct Case {
    const char* name;
    Window previous;
    int col, row, term_cols, term_rows;
    Window expected;
  };
  // Windows are {top, left, rows, cols}, and the cursor counts from 0. At column 79, row 24 a
  // 60x15 window must start at column 79 - 59 = 20 and row 24 - 14 = 10.
  const Case cases[] = {
      {"a large terminal shows everything", {5, 7, 10, 10}, 79, 24, 100, 40, {0, 0, 25, 80}},
      {"exactly 80x25", {}, 79, 24, 80, 25, {0, 0, 25, 80}},
      {"80x24 with the cursor on the last row", {}, 3, 24, 80, 24, {1, 0, 24, 80}},
      {"80x24 keeps its place while the cursor is in view", {1, 0, 24, 80}, 0, 1, 80, 24, {1, 0, 24, 80}},
      {"80x24 moves up for the cursor on the first row", {1, 0, 24, 80}, 0, 0, 80, 24, {0, 0, 24, 80}},
      {"60x15 at the bottom right", {}, 79, 24, 60, 15, {10, 20, 15, 60}},
      {"60x15 moves only as far as it must", {10, 20, 15, 60}, 65, 12, 60, 15, {10, 20, 15, 60}},
      {"60x15 back to column 1", {10, 20, 15, 60}, 0, 24, 60, 15, {10, 0, 15, 60}},
      {"one cell", {}, 40, 12, 1, 1, {12, 40, 1, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::follow_cursor(c.previous, c.col, c.row, c.term_cols, c.term_rows), c.expected) << c.name;
}

TEST(AnsiRenderer, SendsOnlyWhatChanged) {
  Screen s;
  AnsiRenderer r;
  const std::string first = r.render(s, 80, 25);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(r.render(s, 80, 25), "") << "nothing changed, nothing sent";
  s.gotoxy(3, 2);
  print(s, "\xB2\b");
  // Drawing the block moves the terminal's cursor on to column 4, so a second move brings it back
  // to column 3.
  EXPECT_EQ(r.render(s, 80, 25), "\x1b[2;3H\xE2\x96\x93\x1b[2;3H");
  print(s, "ab");
  EXPECT_EQ(r.render(s, 80, 25), "ab") << "the cursor is where the characters leave it";
  s.set_cursor_type(platform::kSolidCursor);
  EXPECT_EQ(r.render(s, 80, 25), "\x1b[?25h\x1b[1 q");
  s.set_cursor_type(platform::kNoCursor);
  EXPECT_EQ(r.render(s, 80, 25), "\x1b[?25l");
  print(s, "\a");
  EXPECT_EQ(r.render(s, 80, 25), "\a");
  r.invalidate();
  EXPECT_EQ(r.render(s, 80, 25).rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "drawn afresh";
}

// Random work on the model, drawn now and then on terminals of changing
// sizes; after every drawing the terminal must show the model's window.
TEST(AnsiRenderer, TheTerminalShowsTheModelAfterEveryDrawing) {
  struct Size {
    int cols, rows;
  };
  const Size sizes[] = {{80, 25}, {80, 24}, {60, 15}, {100, 40}, {20, 5}, {1, 1}, {81, 26}};
  // The fixed seed makes a failing step come back on the next run.
  std::mt19937 rng(20);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // The explicit length counts the 17 bytes of the literal; the NUL is appended apart because it
  // would end a C string.
  const std::string alphabet = std::string("abcXYZ 0123\xB2\xDB\xE9\xC9\x01\x1F", 17) + std::string(1, '\0');

  Screen s;
  AnsiRenderer r;
  Size size = sizes[0];
  vt::Terminal t(size.cols, size.rows);
  for (int step = 0; step < 3000; ++step) {
    switch (pick(12)) {
      case 0: s.gotoxy(1 + pick(80), 1 + pick(25)); break;
      case 1: s.textcolor(pick(256)); break;
      case 2: s.textbackground(pick(8)); break;
      case 3: s.set_cursor_type(pick(3)); break;
      case 4: pick(4) == 0 ? s.clrscr() : pick(2) ? s.insline() : s.delline(); break;
      case 5: s.copy_rows_up(); break;
      case 6: print(s, std::string(1 + pick(100), 'x') + "\n"); break;
      case 7: print(s, pick(2) ? "\b\b\r" : "\t\a"); break;
      default: {  // typing as the line editor echoes it
        print(s, std::string(1, alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))]) +
                     "\xB2\b");
      }
    }
    // About three steps in four draw nothing, so one drawing often has to cover several changes.
    if (pick(4) != 0) continue;
    if (pick(20) == 0) {
      size = sizes[pick(std::size(sizes))];
      t.resize(size.cols, size.rows);
      // Leaves a red colour and a moved cursor behind, which the redraw must not inherit.
      t.feed("\x1b[31mjunk the resize left\r\n");
      r.invalidate();
    } else if (pick(40) == 0) {
      t.feed("output of someone else\r\n");
      r.invalidate();
    }
    t.feed(r.render(s, size.cols, size.rows));
    // window() is read after render(), which may have moved it.
    const std::string diff = difference(s, r.window(), t);
    ASSERT_EQ(diff, "") << "step " << step << " on " << size.cols << "x" << size.rows;
  }
}

TEST(AnsiRenderer, ATypedLineWrapsAtTheRightEdgeOfANarrowTerminal) {
  // On 60 columns the window slides right with the cursor and back.
  Screen s;
  AnsiRenderer r;
  vt::Terminal t(60, 15);
  print(s, "   ");
  // Letters 0 to 75 fill columns 3 to 78. The block after the last of them lands in column 79 and
  // wraps the cursor, and the backspace cannot return to the row above, so letter 76, 'y', starts
  // the second row.
  for (int i = 0; i < 85; ++i) {
    print(s, std::string(1, static_cast<char>('a' + i % 26)) + "\xB2\b");
    t.feed(r.render(s, 60, 15));
    ASSERT_EQ(difference(s, r.window(), t), "") << i;
  }
  EXPECT_EQ(r.window().left, 0) << "back at column 1 after the wrap";
  EXPECT_EQ(t.row_text(1), "yzabcdefg\xE2\x96\x93");
}

}  // namespace
