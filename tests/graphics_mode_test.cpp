// Entering and leaving graphics mode, in this process on a display of the
// test's own: the modes, the flag, the backup bitmap, the pointer, the test
// mode, the numeric commands and the graphics datafile.
#include <allegro.h>

#include <algorithm>
#include <fstream>

#include "core/state.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/graphics_datafile.hpp"
#include "graphics/screen.hpp"
#include "text/console_output.hpp"
#include "tests/bmp_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/graphics_fixture.hpp"

namespace {

using graphics_testing::GraphicsTest;

class GraphicsMode : public GraphicsTest {};

TEST_F(GraphicsMode, EntersAndLeavesAgainAndAgain) {
  BITMAP* first_backup = nullptr;
  for (int round = 0; round < 4; ++round) {
    run(round % 2 ? "fgraph" : "graph");
    ASSERT_TRUE(korva::screen_is_set()) << round;
    EXPECT_EQ(korva::graphics_on, -1);
    EXPECT_EQ(korva::screen_width(), 1024);
    EXPECT_EQ(korva::screen_height(), 768);
    if (!first_backup) first_backup = korva::backup_screen();
    // Made once a run, the size of the screen.
    EXPECT_EQ(korva::backup_screen(), first_backup);
    ASSERT_NE(first_backup, nullptr);
    EXPECT_EQ(first_backup->w, 1024);
    run("txt");
    EXPECT_EQ(korva::graphics_on, 0);
    EXPECT_FALSE(korva::screen_is_set());
    EXPECT_EQ(korva::screen_bitmap(), nullptr);
  }
  // Twice in a row: the mode is set anew, which clears the screen.
  run("graph");
  putpixel(korva::screen_bitmap(), 500, 500, 7);
  run("torl");
  EXPECT_EQ(pixel(500, 500), 0);
  EXPECT_EQ(korva::backup_screen(), first_backup);
}

TEST_F(GraphicsMode, AffirmWordsOnlyActWhenTheModeDiffers) {
  run("affirmtxt");
  EXPECT_EQ(korva::graphics_on, 0);
  run("affirmgraph");
  ASSERT_TRUE(korva::screen_is_set());
  putpixel(korva::screen_bitmap(), 3, 3, 9);
  run("affirmgraph");  // already in graphics: the screen stays as it is
  EXPECT_EQ(pixel(3, 3), 9);
  EXPECT_EQ(korva::backup_screen(), nullptr);  // no backup without graph
  run("affirmtxt");
  EXPECT_EQ(korva::graphics_on, 0);
  EXPECT_FALSE(korva::screen_is_set());
}

TEST_F(GraphicsMode, TheTestModeIs320By200AndTxtLeavesIt) {
  run("txt2");
  ASSERT_TRUE(korva::screen_is_set());
  EXPECT_EQ(korva::screen_width(), 320);
  EXPECT_EQ(korva::screen_height(), 200);
  run("txt");
  EXPECT_EQ(korva::graphics_on, 0);
  EXPECT_FALSE(korva::screen_is_set());
}

TEST_F(GraphicsMode, ClsClearsTheScreenBitmapAndTheColourWordsKeepTheirColour) {
  run("graph");
  putpixel(korva::screen_bitmap(), 10, 10, 5);
  korva::cursor_glyph = 1;
  run("cls");
  EXPECT_EQ(pixel(10, 10), 0);
  EXPECT_EQ(korva::cursor_glyph, korva::graphics_cursor_glyph);
  putpixel(korva::screen_bitmap(), 10, 10, 5);
  run("lighter");
  EXPECT_EQ(pixel(10, 10), 0);
  EXPECT_EQ(korva::text_colour, 11);
  run("txt");
  EXPECT_EQ(korva::text_colour, 11);
  run("darker");
  EXPECT_EQ(korva::text_colour, 2);
}

TEST_F(GraphicsMode, ThePointerIsBuiltFromItsPictureAndShown) {
  run("graph");
  ASSERT_NE(mouse_sprite, nullptr);
  // Row 1 " x.x": black at column 1, white at column 2; column 0 is clear.
  EXPECT_EQ(getpixel(mouse_sprite, 1, 0), makecol(0, 0, 0));
  EXPECT_EQ(getpixel(mouse_sprite, 2, 0), makecol(255, 255, 255));
  EXPECT_EQ(getpixel(mouse_sprite, 0, 0), bitmap_mask_color(screen));
  // Row 6 "x....x": white from column 1 to 4, black at 5.
  EXPECT_EQ(getpixel(mouse_sprite, 4, 5), makecol(255, 255, 255));
  EXPECT_EQ(getpixel(mouse_sprite, 5, 5), makecol(0, 0, 0));
  // The library draws it onto the screen where the mouse is.
  position_mouse(100, 100);
  const int x = 100 - mouse_x_focus, y = 100 - mouse_y_focus;  // the sprite's corner
  ASSERT_TRUE(seen_within_a_while([&] { return pixel(x + 2, y) == makecol(255, 255, 255); }));
  EXPECT_EQ(pixel(x + 1, y), makecol(0, 0, 0));
  EXPECT_EQ(pixel(x + 2, y), makecol(255, 255, 255));
  EXPECT_EQ(pixel(x, y), 0);
  EXPECT_EQ(pixel(x + 4, y + 5), makecol(255, 255, 255));
  EXPECT_EQ(pixel(x + 5, y + 5), makecol(0, 0, 0));
}

// The library draws the pointer into the screen: a capture still holds only
// what was drawn, and a clear leaves the pointer drawn anew on the cleared
// screen.
TEST_F(GraphicsMode, APointerDrawnIntoTheScreenIsNeverCaptured) {
  run("graph");
  ASSERT_EQ(gfx_capabilities & GFX_HW_CURSOR, 0);
  ASSERT_TRUE(seen_within_a_while([&] { return count_colour(0) < 1024 * 768; }));
  const int pointer_pixels = 1024 * 768 - count_colour(0);
  for (const char* line : {":\\before screenbmp", "cls :\\after screenbmp"}) run(line);
  for (const char* file : {"before.BMP", "after.BMP"}) {
    const fixtures::IndexedImage shot = fixtures::read_indexed_bmp(e2e::read_file(root / file));
    ASSERT_EQ(shot.width, 1024) << file;
    EXPECT_EQ(std::count(shot.pixels.begin(), shot.pixels.end(), 0), 1024 * 768) << file;
  }
  // The screen keeps the pointer, drawn on what the clear left.
  EXPECT_EQ(1024 * 768 - count_colour(0), pointer_pixels);
}

TEST_F(GraphicsMode, NumericCommandsSetUpAndLeaveGraphics) {
  ASSERT_TRUE(korva::write_graphics_datafile(root / "draun" / "draunian"));
  run("-1 14 @");
  ASSERT_TRUE(korva::screen_is_set());
  EXPECT_EQ(korva::graphics_on, -1);
  EXPECT_EQ(gui_fg_color, 0);
  EXPECT_EQ(gui_bg_color, 230);
  // It ends on the grey ramp built from the blue ramp.
  EXPECT_EQ(korva::live_palette()[25], (korva::PaletteEntry{250, 250, 250, 0}));
  EXPECT_EQ(korva::live_palette()[130], (korva::PaletteEntry{130, 130, 130, 0}));
  // Set up again while installed: the library is not installed twice.
  run("7 14 @");
  EXPECT_TRUE(korva::screen_is_set());
  run("-1 18 @");
  EXPECT_EQ(korva::graphics_on, 0);
  EXPECT_FALSE(korva::screen_is_set());
  // Code 24 forces text mode.
  run("graph 3 24 @");
  EXPECT_EQ(korva::graphics_on, 0);
  EXPECT_FALSE(korva::screen_is_set());
}

TEST_F(GraphicsMode, TheDatafileHoldsItsPaletteAsObjectThree) {
  ASSERT_TRUE(korva::write_graphics_datafile(root));
  korva::FileWorkLibrary library;
  DATAFILE* d = load_datafile((root / "kq.dat").c_str());
  ASSERT_NE(d, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d[i].type, DAT_DATA);
  ASSERT_EQ(d[3].type, DAT_PALETTE);
  EXPECT_EQ(d[3].size, 1024);
  EXPECT_EQ(d[4].type, DAT_END);
  const RGB* p = static_cast<const RGB*>(d[3].dat);
  EXPECT_EQ(p[255].r, 63);
  EXPECT_EQ(p[128].g, 32);
  unload_datafile(d);
}

// The palette is taken with its colours as they stand.
TEST_F(GraphicsMode, TheDatafilesPaletteIsTakenWithItsColours) {
  std::string bytes = korva::graphics_datafile_bytes();
  bytes.replace(bytes.size() - 1024 + 7 * 4, 4, std::string("\x3f\x00\x11\x00", 4));
  korva::Palette p{};
  ASSERT_TRUE(korva::palette_of_datafile_bytes(bytes, p));
  EXPECT_EQ(p[7], (korva::PaletteEntry{63, 0, 17, 0}));
  EXPECT_EQ(p[255], (korva::PaletteEntry{63, 63, 63, 0}));
}

TEST_F(GraphicsMode, AMissingOrShortDatafileLeavesTheProgramsPalettes) {
  const std::string bytes = korva::graphics_datafile_bytes();
  std::string garbled = bytes;
  garbled[20] = '\x7F';  // a property longer than the file
  for (const std::string& file : {std::string(), bytes.substr(0, 12), bytes.substr(0, bytes.size() / 2),
                                  bytes.substr(0, bytes.size() - 1), garbled}) {
    const std::size_t keep = file.size();
    std::filesystem::remove(root / "draun" / "draunian" / "kq.dat");
    if (keep > 0) {
      std::ofstream f(root / "draun" / "draunian" / "kq.dat", std::ios::binary);
      f << file;
    }
    run("-1 14 @");
    ASSERT_TRUE(korva::screen_is_set()) << keep;
    EXPECT_EQ(korva::live_palette()[130], (korva::PaletteEntry{130, 130, 130, 0})) << keep;
    run("-1 18 @");
  }
}

}  // namespace
