// Colour search, text on the graphics screen and the mouse, in graphics
// mode on a display of the test's own.
#include <allegro.h>

#include <cstdlib>
#include <functional>

#include "core/state.hpp"
#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "tests/graphics_fixture.hpp"

namespace {

using graphics_testing::GraphicsTest;
using korva::Palette;
using korva::PaletteEntry;

class TextAndMouse : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    run("graph unshowmouse");
    ASSERT_TRUE(korva::screen_is_set());
  }
  static void set_all(PaletteEntry e) {
    Palette p;
    p.fill(e);
    korva::set_live_palette(p);
  }
  // True when the screen from (x, y) shows the text as the library's font
  // draws it in `colour` on colour 0, and nothing right of it.
  static ::testing::AssertionResult shows_text(const std::string& text, int x, int y, int colour) {
    BITMAP* expected = create_bitmap(8 * static_cast<int>(text.size()) + 8, 8);
    clear_to_color(expected, 0);
    textout_ex(expected, font, text.c_str(), 0, 0, colour, 0);
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < expected->w; ++i)
        if (pixel(x + i, y + j) != getpixel(expected, i, j)) {
          destroy_bitmap(expected);
          return ::testing::AssertionFailure() << "differs at " << x + i << "," << y + j;
        }
    destroy_bitmap(expected);
    return ::testing::AssertionSuccess();
  }
};

TEST_F(TextAndMouse, ColourSearchesFindDarkAndLightEntries) {
  struct Case {
    const char* what;
    std::function<void()> palette;
    std::string deep, lucid;
  };
  const Case cases[] = {
      {"black 0, white 255", [] { run("setpal2 intobnwpal"); korva::set_live_palette([] {
          Palette p = korva::live_palette(); p[255] = {63, 63, 63, 0}; return p; }()); },
       "0", "255"},
      // All (10, 10, 10) on the 0..255 scale: the dark search stops at once,
      // the light one runs through everything.
      {"all dark grey", [] { set_all({2, 2, 2, 0}); }, "0", "255"},
      // setbw: 0..63 white, 64 black; 255 white.
      {"setbw", [] { run("setbw"); }, "64", "255"},
      // Mid blue below 200, dark blue from 200, one light grey at 3.
      {"light entries low", [] {
         Palette p{};
         for (int i = 0; i < 256; ++i) p[i] = {0, 0, static_cast<std::uint8_t>(i < 200 ? 20 : 1), 0};
         p[3] = {60, 60, 60, 0};
         korva::set_live_palette(p); }, "200", "3"},
  };
  for (const Case& c : cases) {
    c.palette();
    run("finddeep findlucid");
    EXPECT_EQ(pop_all(), (std::vector<std::string>{c.deep, c.lucid})) << c.what;
  }
}

TEST_F(TextAndMouse, TextWordsDrawTheTextAsItStands) {
  run(":A%d%s 0 0 writetext");
  EXPECT_TRUE(shows_text("A%d%s", 0, 0, 1));
  run(":Bee 100 40 9 writetextcol");
  EXPECT_TRUE(shows_text("Bee", 100, 40, 9));
  run("setbw :light 10 200 lucidwrite :dark 10 300 deepwrite");
  EXPECT_TRUE(shows_text("light", 10, 200, 255));
  EXPECT_TRUE(shows_text("dark", 10, 300, 64));
  // writetext at 0 0 covers the pixel that putpixel at 1 1 set.
  run("cls 1 1 7 putpixel :A 0 0 writetext");
  EXPECT_TRUE(shows_text("A", 0, 0, 1));
  // Lacking an operand: nothing; far away: nothing drawn, nothing broken.
  run("cls 5 6 writetext");
  EXPECT_EQ(pop_all(), (std::vector<std::string>{"5", "6"}));
  run(":far 2000000000 -2000000000 writetext");
  EXPECT_EQ(count_colour(1), 0);
  EXPECT_EQ(korva::main_depth, 0);
}

TEST_F(TextAndMouse, MousePositionAndMovement) {
  position_mouse(0, 0);
  run("mousexy");
  EXPECT_EQ(pop_all(), (std::vector<std::string>{"1", "1"}));
  position_mouse(99, 49);
  run("mousexy");
  EXPECT_EQ(pop_all(), (std::vector<std::string>{"100", "50"}));
  run("txt mousexy mmotion mouseclick");
  EXPECT_EQ(pop_all(), (std::vector<std::string>{"n", "n"}));
}

TEST_F(TextAndMouse, ButtonsAndMovementOfThePointer) {
  const std::string server = std::getenv("DISPLAY");
  const auto xdotool = [&](const std::string& what) {
    const std::string cmd = "DISPLAY=" + server + " xdotool search --name KORVA mousemove --window %1 20 20 " + what;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << what;
    rest(300);
  };
  xdotool("mousedown 1");
  run("mouseclick mouseclickr");
  xdotool("mouseup 1 mousedown 3");
  run("mouseclick mouseclickr");
  xdotool("mouseup 3");
  run("mouseclick mouseclickr");
  EXPECT_EQ(pop_all(), (std::vector<std::string>{"y", "n", "n", "y", "n", "n"}));
  run("mmotion");
  pop_all();
  xdotool("mousemove_relative 7 5");
  run("mmotion mmotion");
  EXPECT_EQ(pop_all(), (std::vector<std::string>{"y", "n"}));
}

// The library draws the pointer into the screen and takes it away.
TEST_F(TextAndMouse, ThePointerIsShownAndHiddenOnTheScreen) {
  position_mouse(300, 300);
  run("showmouse");
  EXPECT_EQ(gfx_capabilities & GFX_HW_CURSOR, 0);
  const int x = 300 - mouse_x_focus, y = 300 - mouse_y_focus;
  EXPECT_TRUE(seen_within_a_while([&] { return pixel(x + 1, y) == makecol(0, 0, 0); }));
  run("unshowmouse");
  EXPECT_EQ(pixel(x + 1, y), 0);
}

}  // namespace
