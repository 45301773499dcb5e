// The screen model standing in for text video memory, and code page 437.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.hpp"

namespace {

using platform::kScreenCols;
using platform::kScreenRows;
using platform::Screen;

// The length is passed explicitly, so a zero byte inside the text reaches the screen like any
// other byte.
void print(Screen& s, const std::string& text) {
  s.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(ScreenModel, PrintingFollowsTheTeletypeRules) {
  struct Case {
    const char* name;
    std::string printed;
    // Expected rows carry no trailing blanks, so an untouched row compares equal to an empty
    // string.
    std::string row0, row1;
    // Both are counted from 0, unlike gotoxy: 80 x's and a y leave the y in column 0 of row 1 and
    // the cursor at 1, 1.
    int col, row;
  };
  const Case cases[] = {
      {"plain text", "abc", "abc", "", 3, 0},
      {"newline is CR LF", "ab\ncd", "ab", "cd", 2, 1},
      {"carriage return rewrites", "abc\rX", "Xbc", "", 1, 0},
      {"backspace moves back without erasing", "ab\bX", "aX", "", 2, 0},
      {"backspace stops at column 1", "\b\bq", "q", "", 1, 0},
      {"tab to next multiple of 8", "a\tb", "a       b", "", 9, 0},
      {"bell prints nothing", "a\ab", "ab", "", 2, 0},
      {"editor glyph and backspace", "\xB2\b", "\xB2", "", 0, 0},
      {"byte 0 is a glyph", std::string("a\0b", 3), std::string("a\0b", 3), "", 3, 0},
      {"80th column wraps", std::string(80, 'x') + "y", std::string(80, 'x'), "y", 1, 1},
  };
  for (const auto& c : cases) {
    Screen s;
    print(s, c.printed);
    EXPECT_EQ(s.row_text(0), c.row0) << c.name;
    EXPECT_EQ(s.row_text(1), c.row1) << c.name;
    EXPECT_EQ(s.column(), c.col) << c.name;
    EXPECT_EQ(s.row(), c.row) << c.name;
  }
}

TEST(ScreenModel, BellIsReportedOnce) {
  Screen s;
  print(s, "\a");
  // Taking the bell also clears it, so the second call finds nothing until another bell is
  // printed.
  EXPECT_TRUE(s.take_bell());
  EXPECT_FALSE(s.take_bell());
}

TEST(ScreenModel, PrintingAtTheBottomScrollsUp) {
  Screen s;
  // The last line gets no newline, since one on the bottom row would scroll line0 away before the
  // first check.
  for (int r = 0; r < kScreenRows; ++r) print(s, "line" + std::to_string(r) + (r + 1 < kScreenRows ? "\n" : ""));
  EXPECT_EQ(s.row_text(0), "line0");
  print(s, "\nnew");
  EXPECT_EQ(s.row_text(0), "line1");
  EXPECT_EQ(s.row_text(kScreenRows - 2), "line24");
  EXPECT_EQ(s.row_text(kScreenRows - 1), "new");
  EXPECT_EQ(s.row(), kScreenRows - 1);
}

TEST(ScreenModel, PrintedTextKeepsTheCellAttributeWhileClearsUseTheCurrentOne) {
  Screen s;
  s.textcolor(14);
  s.textbackground(1);
  s.clrscr();
  // The background sits in the high four bits and the colour in the low four: 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(s.at(0, 0).attr, 0x1E);
  EXPECT_EQ(s.at(79, 24).attr, 0x1E);
  s.textcolor(4);
  print(s, "hi");
  EXPECT_EQ(s.at(0, 0).ch, 'h');
  EXPECT_EQ(s.at(0, 0).attr, 0x1E) << "printing does not recolour";
  s.gotoxy(1, 3);
  s.insline();
  EXPECT_EQ(s.at(5, 2).attr, 0x14) << "inserted line takes the current attribute";
}

TEST(ScreenModel, AttributeBits) {
  Screen s;
  EXPECT_EQ(s.attribute(), 0x07);
  s.textcolor(2);
  EXPECT_EQ(s.attribute(), 0x02);
  s.textbackground(4);
  EXPECT_EQ(s.attribute(), 0x42);
  s.highvideo();
  // High intensity is bit 3 of the colour: 0x42 | 0x08 = 0x4A.
  EXPECT_EQ(s.attribute(), 0x4A);
  s.textcolor(0x81);  // blink bit kept with the colour
  // The background 0x40 stays, while the new colour replaces the intensity bit too: 0x40 | 0x81 =
  // 0xC1.
  EXPECT_EQ(s.attribute(), 0xC1);
  s.textbackground(9);  // only three background bits
  // 9 & 7 = 1 gives 0x10, and the blink bit and colour 0x81 survive: 0x91.
  EXPECT_EQ(s.attribute(), 0x91);
}

TEST(ScreenModel, GotoxyIsOneBasedAndIgnoresPlacesOffTheScreen) {
  Screen s;
  s.gotoxy(5, 10);
  EXPECT_EQ(s.column(), 4);
  EXPECT_EQ(s.row(), 9);
  // A bad coordinate must cancel the whole move: with 81, 1 the valid row may not be taken on its
  // own, and nothing is clamped to the edge.
  for (auto [c, r] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}}) {
    s.gotoxy(c, r);
    EXPECT_EQ(s.column(), 4);
    EXPECT_EQ(s.row(), 9);
  }
  s.gotoxy(80, 25);
  print(s, "z");  // the last cell: wraps and scrolls
  // The z was written on row 24 and the scroll lifted it to row 23, still in the 80th column.
  EXPECT_EQ(s.row_text(23).back(), 'z');
}

TEST(ScreenModel, InsertAndDeleteLinesMoveTheRowsBelow) {
  Screen s;
  print(s, "a\nb\nc");
  s.gotoxy(1, 2);
  s.insline();
  EXPECT_EQ(s.row_text(0), "a");
  EXPECT_EQ(s.row_text(1), "");
  EXPECT_EQ(s.row_text(2), "b");
  EXPECT_EQ(s.row_text(3), "c");
  // The first delete takes out the blank line just inserted and the second takes out "b", which
  // brings "c" up to the cursor's row.
  s.delline();
  s.delline();
  EXPECT_EQ(s.row_text(1), "c");
  EXPECT_EQ(s.row_text(2), "");
  EXPECT_EQ(s.row(), 1) << "the cursor stays";
}

TEST(ScreenModel, RowCopyLeavesTheLastRowAndTheCursor) {
  Screen s;
  for (int r = 0; r < kScreenRows; ++r) {
    // Each row is placed with gotoxy because newlines would scroll at the bottom.
    s.gotoxy(1, r + 1);
    print(s, "r" + std::to_string(r + 1));
  }
  s.gotoxy(7, 7);
  s.copy_rows_up();
  EXPECT_EQ(s.row_text(0), "r2");
  EXPECT_EQ(s.row_text(kScreenRows - 2), "r25");
  // Unlike a scroll, the copy does not blank the bottom row.
  EXPECT_EQ(s.row_text(kScreenRows - 1), "r25") << "shows twice";
  EXPECT_EQ(s.column(), 6);
  EXPECT_EQ(s.row(), 6);
}

TEST(CodePage437, EveryGlyphHasItsOwnCodePoint) {
  // The round trip proves the code points distinct: if two bytes shared one, the way back could
  // return only one of them.
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(platform::unicode_to_cp437(platform::cp437_to_unicode(static_cast<std::uint8_t>(c))), c) << c;
  EXPECT_EQ(platform::cp437_to_unicode(178), U'\u2593');
  EXPECT_EQ(platform::cp437_to_unicode(219), U'\u2588');
  EXPECT_EQ(platform::cp437_to_unicode(132), U'\u00E4');
  // A character outside the code page gives -1, which no byte value can equal.
  EXPECT_EQ(platform::unicode_to_cp437(U'\u20AC'), -1);
  std::string u;
  platform::append_utf8(u, platform::cp437_to_unicode(178));
  EXPECT_EQ(u, "\xE2\x96\x93");
}

}  // namespace
