/*
 * Starts one X server and one scratch folder for the whole suite, then runs the interpreter inside
 * the test process against them. A test types lines through run and reads back the main stack, the
 * screen's pixels or the palette. SetUp resets the session and the palette records before each
 * test, and TearDown leaves graphics mode after it. At the end the graphics library goes before
 * the server it draws on.
 */
#include "tests/graphics_fixture.hpp"

#include <allegro.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/interpreter.hpp"
#include "core/line_state.hpp"
#include "core/session_reset.hpp"
#include "core/state.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/screen.hpp"
#include "platform/dos_path.hpp"
#include "platform/settings.hpp"
#include "platform/waits.hpp"
#include "stacks/main_stack.hpp"
#include "text/text_primitives.hpp"

namespace graphics_testing {

std::filesystem::path GraphicsTest::root;
std::unique_ptr<testing_display::PrivateDisplay> GraphicsTest::display;

void GraphicsTest::SetUpTestSuite() {
  display = std::make_unique<testing_display::PrivateDisplay>();
  ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
  setenv("DISPLAY", display->name().c_str(), 1);
  // The process id keeps test programs that run side by side out of each other's folder;
  // remove_all clears what an earlier process with the same id left.
  root = std::filesystem::temp_directory_path() / ("korva-graphics-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "draun" / "draunian");
  setenv("KORVA_ROOT", root.c_str(), 1);
  setenv("KORVA_CONSOLE", "plain", 1);
  setenv("KORVA_CMDDRY", "1", 1);
  setenv("KORVA_SPEAKER", "off", 1);
  platform::skip_waits(true);
  platform::reload_settings();
  platform::change_folder(platform::kHomeFolder);
  korva::session_start();
}

void GraphicsTest::TearDownTestSuite() {
  korva::remove_graphics_library();
  korva::graphics_on = 0;
  display.reset();
  unsetenv("DISPLAY");
  std::filesystem::remove_all(root);
}

void GraphicsTest::SetUp() {
  korva::session_reset();
  // The palette records live for the whole run: each test starts with them
  // as a run does, whichever tests ran before it in this process.
  for (korva::Palette* p : {&korva::builder_palette, &korva::transform_palette, &korva::bmp_file_palette,
                            &korva::program_palette, &korva::dialog_saved_palette})
    *p = {};
  korva::keep_live_palette({});
}

void GraphicsTest::TearDown() { run("txt"); }

void GraphicsTest::run(const std::string& line) {
  // Byte 0 of text_line holds the length, so 255 is the most it can say: a line of 300 characters
  // runs as its first 255.
  const std::size_t n = std::min<std::size_t>(line.size(), 255);
  korva::text_line[0] = static_cast<std::uint8_t>(n);
  std::memcpy(korva::text_line + 1, line.data(), n);
  korva::interpret_text_line();
}

std::vector<std::string> GraphicsTest::pop_all() {
  std::vector<std::string> items;
  while (korva::main_depth > 0) {
    std::uint8_t holder[260];
    korva::pop_into(holder);
    // Each pop yields the top, so inserting at the front turns b, a into a, b.
    items.insert(items.begin(), std::string(reinterpret_cast<const char*>(holder + 1), holder[0]));
  }
  return items;
}

int GraphicsTest::pixel(int x, int y) {
  BITMAP* s = korva::screen_bitmap();
  // getpixel gives -1 outside the bitmap too, so -1 alone does not prove that no screen is set.
  return s ? getpixel(s, x, y) : -1;
}

korva::PaletteEntry GraphicsTest::shown_entry(int index) {
  PALETTE p;
  get_palette(p);
  return {p[index].r, p[index].g, p[index].b, p[index].filler};
}

void GraphicsTest::pause_a_moment() { rest(5); }

int GraphicsTest::count_colour(int colour) {
  BITMAP* s = korva::screen_bitmap();
  if (!s) return 0;
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) n += getpixel(s, x, y) == colour;
  return n;
}

}  // namespace graphics_testing
