#pragma once
// Graphics words run in this process on an X server of the test's own, so
// that the screen's pixels and the palettes can be read back directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/palette.hpp"
#include "tests/private_display.hpp"

namespace graphics_testing {

class GraphicsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Runs one typed line.
  static void run(const std::string& line);
  // The top items of the main stack, deepest first, popped.
  static std::vector<std::string> pop_all();
  // A pixel of the screen, 0-based; -1 when no screen is set.
  static int pixel(int x, int y);
  // What the library shows for a palette entry (6-bit components).
  static korva::PaletteEntry shown_entry(int index);
  // How many pixels of the screen hold the colour.
  static int count_colour(int colour);
  // Five milliseconds for the library's own threads to go on.
  static void pause_a_moment();

  // Waits until `seen` holds, ten seconds at the most on a loaded machine:
  // the library draws the pointer from a timer of its own.
  template <class Seen>
  static bool seen_within_a_while(Seen seen) {
    for (int waited = 0; waited < 10000 && !seen(); waited += 5) pause_a_moment();
    return seen();
  }

  static std::filesystem::path root;  // drive C:

 private:
  static std::unique_ptr<testing_display::PrivateDisplay> display;
};

}  // namespace graphics_testing
