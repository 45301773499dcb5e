// Lens flares: tables, painted textures, components, presets and the
// visibility test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scene3d/lens_flare.hpp"

namespace korva {
namespace {

// The tables have 256 entries, and a two-colour palette steps by 1/256 of the way: entry 128 is
// 255 * 128 / 256, cut to 7f, and entry 255 reaches only fe, just short of the second colour. The
// glow palette starts at white whichever colour it is given.
TEST(SceneFlareTables, PalettesAndAlphas) {
  AlphaTable linear = flare_linear_alpha();
  EXPECT_EQ(linear[0], 255);
  EXPECT_EQ(linear[255], 0);
  ColourTable grey = flare_two_colour_palette(0x000000, 0xffffff);
  EXPECT_EQ(grey[0], 0xff000000u);
  EXPECT_EQ(grey[128], 0xff7f7f7fu);
  EXPECT_EQ(grey[255], 0xfffefefeu);
  for (std::uint32_t c : {0x000000u, 0x330099u, 0xffffffu}) EXPECT_EQ(flare_glow_palette(c)[0], 0xffffffffu);
  EXPECT_EQ(flare_glow_palette(0x000000)[255], 0xff101010u);  // fades toward dark

  ColourTable white;
  white.fill(0xffffffff);
  ColourTable half = flare_palette(white, flare_constant_alpha(128));
  EXPECT_EQ(half[7], 0xff7f7f7fu);

  // Profiles: half sines inside the table, 0 elsewhere.
  AlphaTable ring = flare_ring_alpha(20);
  // A ring of 20 entries starts at 255 - 20 = 235 and ends at 255, with 0 at both ends and its
  // peak of 63 halfway.
  EXPECT_EQ(ring[235], 0);
  EXPECT_EQ(ring[245], 63);  // the middle of the 20 entries
  EXPECT_EQ(ring[255], 0);
  AlphaTable wide = flare_ring_alpha(1000);  // cut to the table
  EXPECT_EQ(wide[128], 63);
  AlphaTable fixed = flare_fixed_ring_alpha();
  EXPECT_EQ(fixed[214], 0);
  EXPECT_EQ(fixed[234], 63);
  // Width 0 leaves only a ramp from 63 down to 0. Width 100 adds a ring whose middle lies at 255 -
  // 50 = 205, so that entry must rise above the bare ramp.
  AlphaTable bare = flare_secondary_alpha_of_width(0);
  EXPECT_EQ(bare[0], 63);
  EXPECT_EQ(bare[255], 0);
  AlphaTable sec = flare_secondary_alpha_of_width(100);
  EXPECT_GT(sec[205], bare[205]);
}

TEST(SceneFlareTables, PaintedTexturesStayInsideTheirPixels) {
  // The pixel vector starts empty; painting sizes it to width * height, here 15, with the centre
  // at row 1, column 2.
  Texture glow{5, 3, {}};
  flare_paint_radial(glow, flare_two_colour_palette(0x000000, 0xffffff));
  ASSERT_EQ(glow.pixels.size(), 15u);
  EXPECT_EQ(glow.pixels[1 * 5 + 2], 0xff000000u);  // the centre takes entry 0
  EXPECT_EQ(glow.pixels[0], 0xfffefefeu);           // a corner lies beyond radius 1
  Texture line{1, 1, {}};
  flare_paint_radial(line, flare_two_colour_palette(0x000000, 0xffffff));
  EXPECT_EQ(line.pixels[0], 0xff000000u);  // no half width: no division by zero

  // The rays are placed at random, so only properties that hold for any placement are checked; the
  // seed makes a failure repeatable.
  srand48(11);
  RayProfile profile = flare_ray_profile(3, 20);
  int peaks = 0;
  for (std::int32_t v : profile) peaks += v >= 250;
  EXPECT_GE(peaks, 1);
  RayProfile clipped = flare_ray_profile(5, 700);  // wider than the profile
  EXPECT_GE(clipped[512], 0);
  // With no width the profile must come out as plain zeros.
  RayProfile zero_width = flare_ray_profile(5, 0);
  for (std::int32_t v : zero_width) EXPECT_EQ(v, 0);

  // A profile of full strength in each direction leaves distance from the centre as the only thing
  // that dims the rays. At the corner the pixel is 0, alpha included.
  RayProfile full;
  full.fill(255);
  Texture rays{8, 8, {}};
  flare_paint_rays(rays, full, 0xff804020);
  EXPECT_EQ(rays.pixels[4 * 8 + 4], 0xff804020u);  // the centre: full strength
  EXPECT_EQ(rays.pixels[0], 0u);                    // the corner: none
}

TEST(SceneFlare, ComponentsPresetsAndVisibility) {
  srand48(1);
  // The frame is a 10 by 10 target with a depth of 1000 in each cell. The scene and the flare keep
  // pointers into it, so it must outlive both.
  RenderFrame frame;
  frame.target = {10, 10};
  frame.depthBuffer.assign(100, 1000);
  SceneData scene;
  scene.frame = &frame;
  auto flare = flare_make_with_test(nullptr, &scene, 1);
  EXPECT_EQ(flare->target, &frame.target);
  // This pointer belongs to the flare's source and is used down to the occlusion checks, so
  // neither the presets nor flare_clear may replace the source.
  Vertex* source = flare->source->vertexTable.at(0);
  EXPECT_EQ(source->position.x, 1);

  // Positions and textures are parallel lists: a component without a texture still takes a null
  // slot, which keeps the middle one at index 1.
  flare_add_component(*flare, nullptr, 0.25);
  flare_add_component(*flare, std::make_unique<Texture>(), -0.5);
  flare_add_component(*flare, nullptr, 0.75);
  EXPECT_EQ(flare->count, 3);
  EXPECT_EQ(flare->positions, (std::vector<double>{0.25, -0.5, 0.75}));
  EXPECT_NE(flare->textures[1], nullptr);

  struct Preset {
    void (*apply)(LensFlare&);
    std::int32_t components;
  };
  // The presets run on the same flare one after another, and each replaces what was there: after
  // the second the count is 30, not 17 + 30.
  for (Preset p : {Preset{flare_preset1, 17}, Preset{flare_preset2, 30}, Preset{flare_preset3, 29}}) {
    p.apply(*flare);
    EXPECT_EQ(flare->count, p.components);
    EXPECT_EQ(flare->textures.size(), static_cast<std::size_t>(p.components));
    EXPECT_EQ(flare->positions[0], 0);
    for (double at : flare->positions) EXPECT_TRUE(at >= -1 && at < 1);
  }
  flare_clear(*flare);
  EXPECT_EQ(flare->count, 0);

  flare_set_position(*flare, vec_make_xyz(4, 5, 6));
  EXPECT_EQ(source->position.z, 6);
  // Column 3 of row 2 is cell 2 * 10 + 3 = 23, the depth entry set in the loop below.
  source->screenX = 3;
  source->screenY = 2;
  struct Case {
    std::int32_t visible, depth, buffer;
    int shown;
  };
  // An invisible source is hidden whatever the depths. A visible one shows at depth 10 before a
  // buffer value of 1000, and is hidden at 2000 behind it.
  for (Case c : {Case{0, 10, 1000, 0}, Case{1, 10, 1000, 1}, Case{1, 2000, 1000, 0}}) {
    source->visible = c.visible;
    source->depth = c.depth;
    frame.depthBuffer[23] = c.buffer;
    EXPECT_EQ(flare_is_shown(*flare), c.shown);
  }
  // The source still has the hidden depth of 2000 from the last case, so a result of 1 proves that
  // the test was skipped.
  flare->occlusionTest = 0;  // the depth buffer is not read
  EXPECT_EQ(flare_is_shown(*flare), 1);
  flare->occlusionTest = 1;
  source->screenY = 5000;  // outside the buffer: nothing in front
  EXPECT_EQ(flare_is_shown(*flare), 1);

  // A flare made without a source has no vertex to move or test: setting a position must do
  // nothing, and the flare is not shown.
  auto bare = flare_make(&scene);
  EXPECT_EQ(bare->source, nullptr);
  flare_set_position(*bare, vec_make());
  EXPECT_EQ(flare_is_shown(*bare), 0);
}

}  // namespace
}  // namespace korva
