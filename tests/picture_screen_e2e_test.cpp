// The picture words that draw on the graphics screen, typed into the real
// program on an X display: painting picture buffers, the centred vector
// drawing, BMP shows and captures. What was drawn is read back from the BMP
// files the capture words write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/bmp_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/picture_fixtures.hpp"
#include "tests/private_display.hpp"

namespace {

using fixtures::Cell;
using fixtures::IndexedImage;
using fixtures::picture;
using fixtures::pixel;
using fixtures::set_cells;

// A drive C: and an X server of the test's own.
struct Screen {
  testing_display::PrivateDisplay display;
  e2e::Options opt;
  Screen() {
    opt.root = e2e::fresh_root();
    opt.env["DISPLAY"] = display.name();
    opt.env["KORVA_NOWAIT"] = "1";
  }
  std::string run(const std::string& input) { return e2e::printed(input, opt); }
  // The capture \NAME.BMP read back.
  IndexedImage shot(const std::string& name = "shot") const {
    return fixtures::read_indexed_bmp(e2e::read_file(opt.root / (name + ".BMP")));
  }
};

// Each session is one typed line that ends back in text mode.
//
// Captures the screen's top-left 300 x 300 pixels as \SHOT.BMP.
const std::string kShot = " :\\shot 1 1 301 301 xyscreenbmp txt\n";

TEST(PaintPicture, CellsLandAtTheirPixelsAndEmptyCellsLeaveTheScreen) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  const std::string out = s.run(picture("back") + "0 back qvp-threshold\n" + picture("pic") +
                                set_cells("pic", {{1, 1, 130}, {200, 200, 131}, {1, 2, 132}, {3, 1, 133}}) +
                                "graph 1 1 back paint-qvp 11 21 pic paint-qvp" + kShot);
  EXPECT_EQ(out, "");
  const IndexedImage im = s.shot();
  ASSERT_EQ(im.width, 300);
  EXPECT_EQ(pixel(im, 0, 0), 191);     // painted first, left by the empty cells
  EXPECT_EQ(pixel(im, 199, 199), 191);
  EXPECT_EQ(pixel(im, 200, 200), 0);   // never painted
  EXPECT_EQ(pixel(im, 10, 20), 130);   // cell (1, 1) at 1-based (11, 21)
  EXPECT_EQ(pixel(im, 11, 20), 132);
  EXPECT_EQ(pixel(im, 10, 22), 133);
  EXPECT_EQ(pixel(im, 209, 219), 131);
  EXPECT_EQ(pixel(im, 12, 20), 191);
}

TEST(PaintPicture, SmallerSizesKeepTheLastCellPainted) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  // At half size cells (1, 2) and (1, 3) share a pixel, and so do (2, 1) and
  // (3, 1): the larger column and the smaller row win.
  s.run(picture("pic") +
        set_cells("pic", {{1, 1, 130}, {1, 2, 131}, {1, 3, 132}, {3, 1, 133}, {2, 1, 134}, {200, 200, 135}}) +
        "graph 1 1 pic paint-qvp-compact 151 1 pic paint-qvp-more-compact 1 151 pic paint-qvp-yet-more-compact" + kShot);
  const IndexedImage im = s.shot();
  ASSERT_EQ(im.width, 300);
  const int cases[][3] = {{0, 0, 130}, {1, 0, 132}, {0, 1, 134}, {100, 100, 135},  // half
                          {150, 0, 131}, {151, 0, 132}, {150, 1, 133}, {216, 66, 135},  // a third
                          {0, 150, 132}, {50, 200, 135}};                               // a quarter
  for (const auto& [x, y, v] : cases) EXPECT_EQ(pixel(im, x, y), v) << x << "," << y;
}

TEST(VectorWords, LinePixelsAndAngle) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  EXPECT_EQ(s.run("graph 0 0 10 0 5 qvp-make-line -10 -10 10 10 6 qvp-make-line :\\shot 341 331 61 41 xyscreenbmp txt "
                  "pop pop\n"),
            "449\n0\n");
  const IndexedImage im = s.shot();  // pixels (340, 330) to (399, 369)
  ASSERT_EQ(im.width, 60);
  for (int x = 1; x <= 10; ++x) EXPECT_EQ(pixel(im, 21 + x, 20), 5) << x;
  EXPECT_EQ(pixel(im, 21, 20), 6);  // the diagonal, drawn later, crosses the origin
  EXPECT_EQ(pixel(im, 20, 20), 0);
  EXPECT_EQ(pixel(im, 32, 20), 0);
  EXPECT_EQ(pixel(im, 21 + 10, 20 - 10), 6);
  EXPECT_EQ(pixel(im, 21 - 10, 20 + 10), 6);
}

TEST(VectorWords, ShapesFillTheirCorners) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  EXPECT_EQ(s.run("graph -20 -10 20 -10 20 10 -20 10 7 qvp-solid-parallelogram -20 30 20 30 20 50 -20 50 8 "
                  "qvp-open-rectangle :\\shot 301 251 121 201 xyscreenbmp txt\n"
                  "graph 0 0 100 9 qvp-cube :\\cube 201 201 321 301 xyscreenbmp txt\n"),
            "");
  const IndexedImage im = s.shot();  // pixels (300, 250) to (419, 449); the origin at (61, 100)
  ASSERT_EQ(im.width, 120);
  for (int x = -20; x <= 20; x += 5)
    for (int y = -10; y <= 10; y += 5) EXPECT_EQ(pixel(im, 61 + x, 100 - y), 7) << x << "," << y;
  EXPECT_EQ(pixel(im, 61 - 20, 100 - 30), 8);
  EXPECT_EQ(pixel(im, 61 + 20, 100 - 40), 8);
  EXPECT_EQ(pixel(im, 61, 100 - 40), 0);  // an outline only
  // The cube of size 100 draws its second shape alone, 80 pixels each way
  // from its centre, in one of 186 to 189.
  const IndexedImage cube = s.shot("cube");  // the origin at (161, 150)
  ASSERT_EQ(cube.width, 320);
  const int centre = pixel(cube, 161, 150);
  EXPECT_TRUE(centre >= 186 && centre <= 189) << centre;
  EXPECT_EQ(pixel(cube, 161 + 70, 150 - 70), centre);
  EXPECT_EQ(pixel(cube, 161 + 90, 150), 0);
  EXPECT_EQ(pixel(cube, 161, 150 + 90), 0);
}

// A 40 x 30 picture: entry 1 everywhere, entry 2 in its top-left pixel and
// entry 3 in its bottom-right one.
IndexedImage small_picture() {
  IndexedImage im;
  im.width = 40;
  im.height = 30;
  im.colours[1] = {252, 0, 0};
  im.colours[2] = {0, 252, 0};
  im.colours[3] = {0, 0, 252};
  im.pixels.assign(40 * 30, 1);
  im.pixels[0] = 2;
  im.pixels[40 * 30 - 1] = 3;
  return im;
}

TEST(BmpShow, PlacedPictureLosesItsLastColumnAndRow) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  e2e::put_file(s.opt.root, "draun/draunian/PIC.BMP", fixtures::indexed_bmp(small_picture()));
  EXPECT_EQ(s.run("0 :pic 11 21 xyflash getpal" + kShot), "");
  const IndexedImage im = s.shot();
  ASSERT_EQ(im.width, 300);
  EXPECT_EQ(pixel(im, 10, 20), 2);
  EXPECT_EQ(pixel(im, 10 + 38, 20 + 28), 1);
  EXPECT_EQ(pixel(im, 10 + 39, 20 + 29), 0);
  EXPECT_EQ(pixel(im, 9, 20), 0);
  // The capture carries the picture's palette, read back with getpal.
  EXPECT_EQ(im.colours[1], (std::array<std::uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(im.colours[2], (std::array<std::uint8_t, 3>{0, 255, 0}));
}

TEST(BmpShow, CentredPictureAndTheAnimatedPalettes) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  e2e::put_file(s.opt.root, "draun/draunian/PIC.BMP", fixtures::indexed_bmp(small_picture()));
  // Twelve steps of a second each: the complements come back, and the cycle
  // of four leaves every colour its first green. flashsec reads the key that
  // waits after its line, here the empty line.
  s.run("0 :pic flashsec :\\shot 493 370 41 31 xyscreenbmp txt\n\n"
        "1 :pic 1 1 flashflash getpal :\\flip 1 1 3 3 xyscreenbmp txt\n"
        "1 :pic 1 1 rainbowflash getpal :\\cycle 1 1 3 3 xyscreenbmp txt\n");
  const IndexedImage centred = s.shot();  // from (492, 369): the picture at ((1024 - 40) / 2, (768 - 30) / 2)
  ASSERT_EQ(centred.width, 40);
  EXPECT_EQ(pixel(centred, 0, 0), 2);
  EXPECT_EQ(pixel(centred, 39, 29), 3);
  const IndexedImage flip = s.shot("flip"), cycle = s.shot("cycle");
  ASSERT_EQ(flip.width, 2);
  ASSERT_EQ(cycle.width, 2);
  EXPECT_EQ(flip.colours[2], (std::array<std::uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(cycle.colours[1], (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(cycle.colours[2], (std::array<std::uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(cycle.colours[3], (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST(BmpShow, FlashReturnsToTextModeAndEmptyNamesDoNothing) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  e2e::put_file(s.opt.root, "draun/draunian/PIC.BMP", fixtures::indexed_bmp(small_picture()));
  // In text mode a capture leaves its name on the stack. The picture's flash
  // reads the key that waits after its line, here the empty line.
  EXPECT_EQ(s.run(":pic flash :none flash :a screenbmp pop\n\n}} flash :| ( pop :| ( 3 }} 1 1 xyflash pop pop pop pop\n"),
            "a\n|\n|1\n1\n\n3\n");
}

// A capture holds what was drawn and never the mouse pointer, whenever it
// is taken: right after the pointer was shown, after a clear, and over a
// drawing that covers the pointer's place.
TEST(BmpCapture, TheSameScreenGivesTheSameFile) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  s.opt.env.erase("KORVA_NOWAIT");  // the library's redraws get their time
  struct Case {
    const char* line;
    int drawn;  // pixels of colour 15
  };
  // The pointer stands at the middle of the screen.
  const Case cases[] = {{"graph", 0},
                        {"graph cls", 0},
                        {"graph lighter", 0},
                        {"graph showmouse", 0},
                        {"graph 1 1 1024 768 15 rectfill cls", 0},
                        {"graph 501 371 531 401 15 rectfill", 31 * 31},
                        {"graph 501 371 531 401 15 rectfill 500 goodpause", 31 * 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    s.run(std::string(c.line) + " :\\one screenbmp :\\two screenbmp txt\n");
    const IndexedImage one = s.shot("one");
    ASSERT_EQ(one.width, 1024);
    EXPECT_EQ(std::count(one.pixels.begin(), one.pixels.end(), 15), c.drawn);
    EXPECT_EQ(std::count(one.pixels.begin(), one.pixels.end(), 0), 1024 * 768 - c.drawn);
    EXPECT_EQ(e2e::read_file(s.opt.root / "two.BMP"), e2e::read_file(s.opt.root / "one.BMP"));
  }
}

// What a word draws where the pointer stands stays on the screen as it is
// drawn: the same as with the pointer hidden, the pointer's place included.
TEST(BmpCapture, WhatIsDrawnUnderThePointerStays) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  s.opt.env.erase("KORVA_NOWAIT");
  e2e::put_file(s.opt.root, "draun/draunian/PIC.BMP", fixtures::indexed_bmp(small_picture()));
  // The pointer stands at the middle of the screen, 1-based (513, 385).
  const char* const lines[] = {"516 390 15 putpixel",
                               "500 390 530 394 15 line",
                               "500 390 530 394 15 broadline",
                               "500 390 530 15 hline",
                               "516 370 410 15 vline",
                               "510 386 518 394 15 rect",
                               "505 380 525 400 15 rectfill",
                               "516 390 5 15 circle",
                               "516 390 9 15 circlefill",
                               "510 386 518 394 15 rect 514 390 15 bucket",
                               "500 385 530 395 4 1 15 paintline",
                               "500 385 530 395 4 2 15 paintline",
                               "500 385 530 395 4 3 15 paintline",
                               "500 385 530 395 4 4 15 paintline",
                               "^15 ^4 ^4 ^395 ^530 ^385 ^500 paintlinev",
                               "^505 ^380 ^525 ^390 ^512 ^405 ^15 triangle",
                               "^516 ^390 ^0 ^8388608 ^6 ^15 arc",
                               "510 386 518 394 15 9 dotted_rect",
                               "505 380 525 385 515 400 15 trigon",
                               "505 380 525 385 515 400 15 threesome",
                               "505 380 525 380 525 400 505 400 15 envelope",
                               "505 380 525 380 525 400 505 400 15 pyramidart",
                               "505 380 525 380 525 400 505 400 15 foursome",
                               ":HELLO 505 386 writetext",
                               "140 -40 170 -30 15 qvp-make-line",
                               "140 -40 170 -40 170 -20 140 -20 15 qvp-open-rectangle",
                               "140 -40 170 -40 170 -20 140 -20 15 qvp-solid-parallelogram",
                               "151 -34 100 9 qvp-cube",
                               "420 300 pic paint-qvp",
                               "0 :pic 500 380 xyflash",
                               "0 :pic flashsec"};
  // Each line is a definition that draws and captures the screen; one
  // typed line in graphics mode runs them all.
  std::string definitions = picture("pic") + "0 pic qvp-threshold\n", all;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const std::string n = std::to_string(i);
    definitions += "//sublime draw" + n + " " + lines[i] + " :\\d" + n + " screenbmp cls super|\n";
    all += " draw" + n;
  }
  std::vector<std::string> hidden;
  for (const char* pointer : {"unshowmouse", "showmouse"}) {
    s.run(definitions + "graph " + pointer + all + " txt\n");
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      SCOPED_TRACE(lines[i]);
      const std::string file = e2e::read_file(s.opt.root / ("d" + std::to_string(i) + ".BMP"));
      if (hidden.size() < std::size(lines)) {
        // Each draws on the pointer's place.
        const IndexedImage shot = fixtures::read_indexed_bmp(file);
        ASSERT_EQ(shot.width, 1024);
        bool there = false;
        for (int y = 384; y < 384 + 16; ++y)
          for (int x = 512; x < 512 + 10; ++x) there |= pixel(shot, x, y) != 0;
        EXPECT_TRUE(there);
        hidden.push_back(file);
      } else {
        EXPECT_TRUE(file == hidden[i]) << "the pointer shown changes what was drawn";
      }
    }
  }
}

TEST(BmpCapture, WholeScreenAndFailures) {
  Screen s;
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  s.opt.env["KORVA_DISKFULL_AFTER"] = "100";
  e2e::put_file(s.opt.root, "OLD.BMP", "older capture");
  EXPECT_EQ(s.run("graph :\\old screenbmp :\\far 2000 2000 10 10 xyscreenbmp :\\x 1 1 2 xyscreenbmp txt pop pop pop pop\n"),
            "  CANNOT WRITE \\old.BMP  \n  NO PART OF THE SCREEN TO SAVE IN \\far.BMP  \n2\n1\n1\n\\x\n");
  EXPECT_EQ(e2e::read_file(s.opt.root / "OLD.BMP"), "older capture");
  s.opt.env.erase("KORVA_DISKFULL_AFTER");
  s.run("graph :\\old screenbmp txt\n");
  const IndexedImage whole = s.shot("OLD");
  EXPECT_EQ(whole.width, 1024);
  EXPECT_EQ(whole.height, 768);
}

}  // namespace
