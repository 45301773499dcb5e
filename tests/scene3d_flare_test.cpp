// Lens flares: tables, painted textures, components, presets and the
// visibility test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scene3d/zuq_lenseffect.hpp"

namespace korva {
namespace {

TEST(SceneFlareTables, PalettesAndAlphas) {
  zuq_alpha_table linear = zuq_LensEffect_getLinearAlpha();
  EXPECT_EQ(linear[0], 255);
  EXPECT_EQ(linear[255], 0);
  zuq_colour_table grey = zuq_LensEffect_getTonationPalette(0x000000, 0xffffff);
  EXPECT_EQ(grey[0], 0xff000000u);
  EXPECT_EQ(grey[128], 0xff7f7f7fu);
  EXPECT_EQ(grey[255], 0xfffefefeu);
  for (std::uint32_t c : {0x000000u, 0x330099u, 0xffffffu}) EXPECT_EQ(zuq_LensEffect_getGlowPalette(c)[0], 0xffffffffu);
  EXPECT_EQ(zuq_LensEffect_getGlowPalette(0x000000)[255], 0xff101010u);  // fades toward dark

  zuq_colour_table white;
  white.fill(0xffffffff);
  zuq_colour_table half = zuq_LensEffect_getPalette(white, zuq_LensEffect_getConstantAlpha(128));
  EXPECT_EQ(half[7], 0xff7f7f7fu);

  // Profiles: half sines inside the table, 0 elsewhere.
  zuq_alpha_table ring = zuq_LensEffect_getRingAlpha(20);
  EXPECT_EQ(ring[235], 0);
  EXPECT_EQ(ring[245], 63);  // the middle of the 20 entries
  EXPECT_EQ(ring[255], 0);
  zuq_alpha_table wide = zuq_LensEffect_getRingAlpha(1000);  // cut to the table
  EXPECT_EQ(wide[128], 63);
  zuq_alpha_table fixed = zuq_LensEffect_fixedRingAlpha();
  EXPECT_EQ(fixed[214], 0);
  EXPECT_EQ(fixed[234], 63);
  zuq_alpha_table bare = zuq_LensEffect_secAlphaOfWidth(0);
  EXPECT_EQ(bare[0], 63);
  EXPECT_EQ(bare[255], 0);
  zuq_alpha_table sec = zuq_LensEffect_secAlphaOfWidth(100);
  EXPECT_GT(sec[205], bare[205]);
}

TEST(SceneFlareTables, PaintedTexturesStayInsideTheirPixels) {
  zuq_visual glow{5, 3, {}};
  zuq_LensEffect_paintRadial(glow, zuq_LensEffect_getTonationPalette(0x000000, 0xffffff));
  ASSERT_EQ(glow.pixels.size(), 15u);
  EXPECT_EQ(glow.pixels[1 * 5 + 2], 0xff000000u);  // the centre takes entry 0
  EXPECT_EQ(glow.pixels[0], 0xfffefefeu);           // a corner lies beyond radius 1
  zuq_visual line{1, 1, {}};
  zuq_LensEffect_paintRadial(line, zuq_LensEffect_getTonationPalette(0x000000, 0xffffff));
  EXPECT_EQ(line.pixels[0], 0xff000000u);  // no half width: no division by zero

  srand48(11);
  zuq_ray_profile profile = zuq_LensEffect_rayProfile(3, 20);
  int peaks = 0;
  for (std::int32_t v : profile) peaks += v >= 250;
  EXPECT_GE(peaks, 1);
  zuq_ray_profile clipped = zuq_LensEffect_rayProfile(5, 700);  // wider than the profile
  EXPECT_GE(clipped[512], 0);
  zuq_ray_profile zero_width = zuq_LensEffect_rayProfile(5, 0);
  for (std::int32_t v : zero_width) EXPECT_EQ(v, 0);

  zuq_ray_profile full;
  full.fill(255);
  zuq_visual rays{8, 8, {}};
  zuq_LensEffect_paintRays(rays, full, 0xff804020);
  EXPECT_EQ(rays.pixels[4 * 8 + 4], 0xff804020u);  // the centre: full strength
  EXPECT_EQ(rays.pixels[0], 0u);                    // the corner: none
}

TEST(SceneFlare, ComponentsPresetsAndVisibility) {
  srand48(1);
  zuq_frame frame;
  frame.target = {10, 10};
  frame.depthBuffer.assign(100, 1000);
  zuq_scene scene;
  scene.frame = &frame;
  auto flare = zuq_LensEffect_make__3p(nullptr, &scene, 1);
  EXPECT_EQ(flare->target, &frame.target);
  zuq_point* source = flare->source->vertexTable.at(0);
  EXPECT_EQ(source->position.x, 1);

  zuq_LensEffect_addLensEffect__it(*flare, nullptr, 0.25);
  zuq_LensEffect_addLensEffect__it(*flare, std::make_unique<zuq_visual>(), -0.5);
  zuq_LensEffect_addLensEffect__it(*flare, nullptr, 0.75);
  EXPECT_EQ(flare->count, 3);
  EXPECT_EQ(flare->positions, (std::vector<double>{0.25, -0.5, 0.75}));
  EXPECT_NE(flare->textures[1], nullptr);

  struct Preset {
    void (*apply)(zuq_LensEffect&);
    std::int32_t components;
  };
  for (Preset p : {Preset{zuq_LensEffect_preset1__it, 17}, Preset{zuq_LensEffect_preset2__it, 30},
                   Preset{zuq_LensEffect_preset3__it, 29}}) {
    p.apply(*flare);
    EXPECT_EQ(flare->count, p.components);
    EXPECT_EQ(flare->textures.size(), static_cast<std::size_t>(p.components));
    EXPECT_EQ(flare->positions[0], 0);
    for (double at : flare->positions) EXPECT_TRUE(at >= -1 && at < 1);
  }
  zuq_LensEffect_clear__it(*flare);
  EXPECT_EQ(flare->count, 0);

  zuq_LensEffect_setPos__it(*flare, zuq_path_make__3f(4, 5, 6));
  EXPECT_EQ(source->position.z, 6);
  source->screenX = 3;
  source->screenY = 2;
  struct Case {
    std::int32_t visible, depth, buffer;
    int shown;
  };
  for (Case c : {Case{0, 10, 1000, 0}, Case{1, 10, 1000, 1}, Case{1, 2000, 1000, 0}}) {
    source->visible = c.visible;
    source->depth = c.depth;
    frame.depthBuffer[23] = c.buffer;
    EXPECT_EQ(zuq_LensEffect_apply__it(*flare), c.shown);
  }
  flare->occlusionTest = 0;  // the depth buffer is not read
  EXPECT_EQ(zuq_LensEffect_apply__it(*flare), 1);
  flare->occlusionTest = 1;
  source->screenY = 5000;  // outside the buffer: nothing in front
  EXPECT_EQ(zuq_LensEffect_apply__it(*flare), 1);

  auto bare = zuq_LensEffect_make__1p(&scene);
  EXPECT_EQ(bare->source, nullptr);
  zuq_LensEffect_setPos__it(*bare, zuq_path_make());
  EXPECT_EQ(zuq_LensEffect_apply__it(*bare), 0);
}

}  // namespace
}  // namespace korva
