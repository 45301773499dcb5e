// The palette words in graphics mode: each case runs a line and reads
// entries back from the program's copy of the live palette, and checks that
// the library shows each component masked to 6 bits.
#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/state.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "tests/bmp_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/graphics_fixture.hpp"
#include "tests/row_names.hpp"

namespace {

using graphics_testing::GraphicsTest;
using korva::PaletteEntry;

struct Entry {
  int index;
  int r, g, b;
};

struct Case {
  const char* program;
  std::vector<Entry> live;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.program; }

// Leaves 0xFD in the stack below the caller and in freed heap blocks, so
// that a byte a reader never sets shows up as 0xFD rather than a lucky 0.
[[gnu::noinline]] void dirty_memory() {
  unsigned char stack[256 * 1024];
  std::memset(stack, 0xFD, sizeof stack);
  asm volatile("" : : "r"(stack) : "memory");
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  for (const std::size_t size : std::array<std::size_t, 3>{1024, 1040, 4096})
    for (int i = 0; i < 32; ++i) {
      blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
      std::memset(blocks.back().get(), 0xFD, size);
    }
}

class PaletteWords : public GraphicsTest, public ::testing::WithParamInterface<Case> {
 protected:
  // PICS/TILES.BMP: a 2x2 picture whose 16-colour table holds (4k, 8k, 12k)
  // at entry k, read back as 6-bit (k, 2k, 3k).
  static void SetUpTestSuite() {
    GraphicsTest::SetUpTestSuite();
    fixtures::IndexedImage tiles;
    tiles.width = tiles.height = 2;
    tiles.pixels.assign(4, 9);
    tiles.colours.resize(16);
    for (int k = 0; k < 16; ++k)
      tiles.colours[static_cast<std::size_t>(k)] = {static_cast<std::uint8_t>(4 * k), static_cast<std::uint8_t>(8 * k),
                                                    static_cast<std::uint8_t>(12 * k)};
    e2e::put_file(root, "PICS/TILES.BMP", fixtures::indexed_bmp(tiles));
    // The same colours in the other forms the library reads: 4 and 1 bits
    // a pixel, and runs of 8 bits (each row a run of two pixels 9 and the
    // end of the line).
    tiles.bits = 4;
    e2e::put_file(root, "PICS/TILES4.BMP", fixtures::indexed_bmp(tiles));
    tiles.bits = 1;
    e2e::put_file(root, "PICS/TILES1.BMP", fixtures::indexed_bmp(tiles));
    tiles.bits = 8;
    tiles.compression = 1;
    tiles.pixels = {2, 9, 2, 9};
    e2e::put_file(root, "PICS/RUNS.BMP", fixtures::indexed_bmp(tiles));
    // Runs of 4 bits: the bottom row a run of two pixels 9, the top row a
    // move right by one and a run of one, then the end of the picture.
    tiles.bits = 4;
    tiles.compression = 2;
    tiles.stored_pixels = std::string("\2\x99\0\0\0\2\1\0\1\x99\0\1", 12);
    e2e::put_file(root, "PICS/RUNS4.BMP", fixtures::indexed_bmp(tiles));
  }
};

TEST_P(PaletteWords, LeaveTheLivePalette) {
  dirty_memory();
  run(GetParam().program);
  for (const Entry& e : GetParam().live) {
    const PaletteEntry got = korva::live_palette()[static_cast<std::size_t>(e.index)];
    EXPECT_EQ((std::array{+got.r, +got.g, +got.b, +got.filler}), (std::array{e.r, e.g, e.b, 0})) << "entry " << e.index;
    const PaletteEntry shown = shown_entry(e.index);
    EXPECT_EQ((std::array{+shown.r, +shown.g, +shown.b}), (std::array{e.r & 63, e.g & 63, e.b & 63}))
        << "shown entry " << e.index;
  }
}

INSTANTIATE_TEST_SUITE_P(Builders, PaletteWords, ::testing::Values(
    Case{"setpal1", {{0, 3, 2, 0}, {63, 3, 2, 63}, {64, 0, 64, 3}, {65, 0, 65, 4}, {95, 0, 95, 14},
                     {96, 0, 2, 3}, {127, 0, 2, 14}, {128, 0, 2, 3}, {255, 0, 2, 46}}},
    Case{"setpal2", {{0, 0, 0, 0}, {1, 0, 0, 10}, {25, 0, 0, 250}, {26, 0, 0, 26}, {255, 0, 0, 255}}},
    Case{"setpal3", {{0, 3, 2, 7}, {63, 3, 2, 7}, {64, 0, 2, 3}, {95, 0, 2, 14}, {255, 0, 2, 46}}},
    Case{"setbw", {{0, 255, 255, 255}, {63, 255, 255, 255}, {64, 0, 0, 0}, {77, 1, 1, 1}, {90, 255, 255, 255},
                   {140, 0, 0, 0}, {141, 1, 1, 1}, {153, 1, 1, 1}, {154, 255, 255, 255}}},
    // The grey ramp the picture words rely on: 128 + k is grey 128 + k.
    Case{"abnwpal", {{25, 250, 250, 250}, {128, 128, 128, 128}, {191, 191, 191, 191}}},
    Case{"agpal", {{25, 0, 250, 0}, {130, 0, 130, 0}}},
    Case{"aypal", {{25, 250, 250, 0}, {130, 130, 130, 0}}},
    Case{"arpal", {{25, 250, 0, 0}, {130, 130, 0, 0}}},
    // b x 1.08 keeps its low 8 bits: 63 -> 68, 237 -> 255, 238 -> 1 (257).
    Case{"abpal", {{63, 0, 0, 68}, {237, 0, 0, 255}, {238, 0, 0, 1}, {25, 0, 0, 14}}}),
    named_by_input<&Case::program>);

INSTANTIATE_TEST_SUITE_P(Transforms, PaletteWords, ::testing::Values(
    Case{"setpal1 reversepal", {{0, 252, 253, 255}, {64, 255, 191, 252}}},
    Case{"setpal1 reversepal reversepal", {{0, 3, 2, 0}, {64, 0, 64, 3}}},
    Case{"setpal1 intobnwpal", {{10, 10, 10, 10}, {64, 3, 3, 3}}},
    Case{"setpal1 palrenew1", {{10, 10, 10, 3}, {64, 3, 3, 0}}},
    Case{"setpal1 palrenew2", {{10, 245, 245, 3}, {64, 252, 252, 0}}},
    Case{"setpal1 palrenew3", {{10, 2, 2, 245}, {64, 64, 64, 252}}}),
    named_by_input<&Case::program>);

// The program's own palette: writepal and readpal work on it alone, putpal
// shows it, getpal takes the live one.
INSTANTIATE_TEST_SUITE_P(ProgramPalette, PaletteWords, ::testing::Values(
    Case{"setpal2 ^300 ^2 ^3 ^7 writepal setpal3", {{7, 3, 2, 7}}},
    Case{"setpal2 ^300 ^2 ^3 ^7 writepal putpal", {{7, 44, 2, 3}, {8, 0, 0, 0}}},
    Case{"setpal2 getpal setbw ^9 ^9 ^9 ^1 writepal putpal", {{1, 9, 9, 9}, {2, 0, 0, 20}, {200, 0, 0, 200}}}),
    named_by_input<&Case::program>);

// A BMP file's palette, filler included.
INSTANTIATE_TEST_SUITE_P(BmpFilePalette, PaletteWords, ::testing::Values(
    Case{"setpal2 :\\pics\\tiles loadpal", {{0, 0, 0, 0}, {1, 1, 2, 3}, {9, 9, 18, 27}, {15, 15, 30, 45}}},
    Case{"setpal2 :\\pics\\tiles4 loadpal", {{0, 0, 0, 0}, {1, 1, 2, 3}, {9, 9, 18, 27}, {15, 15, 30, 45}}},
    Case{"setpal2 :\\pics\\tiles1 loadpal", {{0, 0, 0, 0}, {1, 1, 2, 3}, {9, 9, 18, 27}, {15, 15, 30, 45}}},
    Case{"setpal2 :\\pics\\runs loadpal", {{0, 0, 0, 0}, {1, 1, 2, 3}, {9, 9, 18, 27}, {15, 15, 30, 45}}},
    Case{"setpal2 :\\pics\\runs4 loadpal", {{0, 0, 0, 0}, {1, 1, 2, 3}, {9, 9, 18, 27}, {15, 15, 30, 45}}}),
    named_by_input<&Case::program>);

TEST_F(PaletteWords, ReadpalLeavesRedGreenBlueWhereTheIndexWas) {
  run("setpal2 getpal ^5 ^25 readpal");
  EXPECT_EQ(korva::var_depth, 4);
  EXPECT_EQ((std::array{korva::var_cells[1], korva::var_cells[2], korva::var_cells[3], korva::var_cells[4]}),
            (std::array{5, 0, 0, 250}));
}

TEST_F(PaletteWords, ReadpalAndWritepalLackingCellsOrWithAWrongIndexDoNothing) {
  const auto before = korva::program_palette;
  for (const char* line : {"readpal", "^1 ^2 ^3 writepal", "^256 readpal", "^-1 readpal", "^1 ^2 ^3 ^256 writepal",
                           "^1 ^2 ^3 ^-1 writepal"}) {
    const std::int32_t depth_before = korva::var_depth;
    const std::string l = line;
    run(line);
    const int cells = static_cast<int>(std::count(l.begin(), l.end(), '^'));
    EXPECT_EQ(korva::var_depth, depth_before + cells) << line;
    korva::var_depth = 0;
  }
  EXPECT_EQ(korva::program_palette, before);
}

TEST_F(PaletteWords, ATransformInTextModeDoesNotEnterGraphics) {
  run("setpal2 txt intorpal");
  EXPECT_EQ(korva::graphics_on, 0);
  EXPECT_FALSE(korva::screen_is_set());
  EXPECT_EQ(korva::live_palette()[25], (PaletteEntry{250, 0, 0, 0}));
}

TEST_F(PaletteWords, LoadpalTakesABmpFilesPaletteThroughTheDriveMapping) {
  // A 2x2 picture whose palette entry 9 is (10, 20, 30).
  {
    korva::FileWorkLibrary library;
    ASSERT_TRUE(library.ok());
    PALETTE pal{};
    pal[9] = RGB{10, 20, 30, 0};
    pal[20] = RGB{1, 2, 3, 0};
    BITMAP* b = create_bitmap_ex(8, 2, 2);
    clear_to_color(b, 9);
    std::filesystem::create_directories(root / "PICS");
    ASSERT_EQ(save_bmp((root / "PICS" / "Sea.bmp").c_str(), b, pal), 0);
    destroy_bitmap(b);
  }
  run("setpal2 :\\pics\\sea loadpal");
  EXPECT_EQ(korva::live_palette()[9], (PaletteEntry{10, 20, 30, 0}));
  EXPECT_EQ(korva::bmp_file_palette[9], (PaletteEntry{10, 20, 30, 0}));
  EXPECT_EQ(korva::main_depth, 0);
  // A missing file pops the name and leaves the palette as it was.
  run("setpal2 :\\pics\\nothere loadpal");
  EXPECT_EQ(korva::main_depth, 0);
  EXPECT_EQ(korva::live_palette()[9], (PaletteEntry{0, 0, 90, 0}));
  // In text mode, without the library installed, the file is still read.
  run("txt :\\pics\\sea loadpal");
  EXPECT_EQ(korva::live_palette()[9], (PaletteEntry{10, 20, 30, 0}));
  EXPECT_FALSE(korva::screen_is_set());
  // The entries a short colour table lacks keep what they held.
  run(":\\pics\\tiles loadpal");
  EXPECT_EQ(korva::bmp_file_palette[9], (PaletteEntry{9, 18, 27, 0}));
  EXPECT_EQ(korva::bmp_file_palette[20], (PaletteEntry{1, 2, 3, 0}));
}

}  // namespace
