// Packed colour arithmetic, materials and the light map.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scene3d/camera.hpp"
#include "scene3d/colour.hpp"
#include "scene3d/light_map.hpp"
#include "scene3d/material.hpp"

namespace korva {
namespace {

// A named result beside its expected value. got is computed while the table is being built, before
// any check runs.
struct ColourCase {
  const char* what;
  std::uint32_t got;
  std::uint32_t expected;
};

TEST(SceneColour, ChannelArithmetic) {
  // The reset has to come before the table, whose initialisers already call the colour functions.
  colour_reset();
  // Colours are packed as alpha, red, green, blue, eight bits each. Several results show the
  // rounding: multiply takes ff * 80 / 100 in hex down to 7f, and blend 64 weighs the first colour
  // by 64/256 and the second by 192/256, so 80 gives 20 and 60. Scale 127 and 128 both bring 80 to
  // 40, but only the latter keeps the alpha.
  const ColourCase cases[] = {
      {"add saturates", colour_add(0xff808080, 0xff808080), 0xffffffff},
      {"add drops red and green low bits", colour_add(0xff010203, 0xff010203), 0xff000406},
      {"sub underflows to 0", colour_sub(0xff102030, 0xff203040), 0xff000000},
      {"sub is one below", colour_sub(0xff203040, 0xff102030), 0xff0f0f0f},
      {"scale 127 drops alpha", colour_scale(0xff808080, 127), 0x404040},
      {"scale 128 halves", colour_scale(0xff808080, 128), 0xff404040},
      {"scale 0", colour_scale(0xff808080, 0), 0},
      {"scale 255", colour_scale(0x12345678, 255), 0x12345678},
      {"multiply by black", colour_multiply(0xff000000, 0xffffffff), 0},
      {"multiply", colour_multiply(0xff80ff00, 0xff808080), 0xff407f00},
      {"mix", colour_mix(0xff000000, 0xff204060), 0xff102030},
      {"inv", colour_invert(0x00102030), 0xffefdfcf},
      {"crop", colour_clamped(-4, 300, 17), 0xff00ff11},
      {"blend 0", colour_blend_transparent(0xffffffff, 0xff000000, 0), 0xff000000},
      {"blend 64", colour_blend_transparent(0xff800000, 0xff000080, 64), 0xff200060},
      {"blend 255", colour_blend_transparent(0xff123456, 0xff000000, 255), 0xff123456},
  };
  for (const ColourCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // The channels are 10, 20 and 30, whose mean is 20; alpha is left out.
  EXPECT_EQ(colour_average(0xff0a141e), 20);
}

TEST(SceneColour, Gradients) {
  const std::vector<std::uint32_t> two{0x10000000, 0x00ff0000};
  // Red climbs by 255 / 4 = 63.75 an entry and is cut to a whole number: 0, 63 (3f), 127, 191
  // (bf). The alpha comes out as ff whatever the inputs held.
  auto g = colour_gradient(2, two, 4);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0], 0xff000000);
  EXPECT_EQ(g[1], 0xff3f0000);
  EXPECT_EQ(g[3], 0xffbf0000);  // the last colour is approached, not written
  const std::vector<std::uint32_t> three{0xff0000ff, 0xff00ff00, 0xffff0000};
  // With fewer entries than colours, the leading colours are copied without blending.
  auto short_one = colour_gradient(3, three, 2);
  EXPECT_EQ(short_one, (std::vector<std::uint32_t>{0xff0000ff, 0xff00ff00}));
  // A single colour fills the table as it is, so its alpha of 00 stays, unlike in a blended
  // gradient.
  auto single = colour_gradient(1, std::vector<std::uint32_t>{0x00123456}, 3);
  EXPECT_EQ(single, std::vector<std::uint32_t>(3, 0x00123456));
  // More colours claimed than given: only those given are read.
  EXPECT_EQ(colour_gradient(9, two, 4), g);

  // The fixed seed makes the random colours the same on each run. A random colour stays below
  // 0x1000000, so its alpha byte is 0.
  srand48(5);
  for (int i = 0; i < 50; ++i) {
    EXPECT_LT(colour_random(), 0x1000000u);
    std::uint32_t near = colour_random_near(0xff808080, 10);
    EXPECT_LE(std::abs(colour_green(near) - 128), 10);
  }
}

// Setters clamp to 0..255. Setting the transparency also returns a flag: 1 when -5 is clamped to
// 0, and 0 when 300 is clamped to 255. Setting the reflectivity returns the material, so the field
// can be read straight from the call.
TEST(SceneMaterial, ClampsAndDefaults) {
  auto m = material_make();
  EXPECT_EQ(m->reflectivity, 255);
  EXPECT_EQ(m->opaque, 1);
  EXPECT_EQ(material_set_transparency(*m, -5), 1);
  EXPECT_EQ(m->transparency, 0);
  EXPECT_EQ(material_set_transparency(*m, 300), 0);
  EXPECT_EQ(material_transparency(*m), 255);
  EXPECT_EQ(material_set_reflectivity(*m, 999).reflectivity, 255);
  EXPECT_EQ(texture_make(8, 8), nullptr);
  EXPECT_EQ(background_make().colour, 0xff000000u);
}

TEST(SceneLightMap, SphereMapAndLitCells) {
  // The scene holds a pointer to this light, so the light must outlive the scene's use.
  SceneLight light = light_make_full(vec_make_xyz(0, 0, 2), 0xffff8000, 0xffffffff, 255, 4096);
  SceneData scene;
  scene.lights = {&light};
  scene.ambient = 0xff101010;
  LightMap map = light_map_make(scene);
  EXPECT_EQ(map.lightCount, 1);
  // The maps are 256 by 256, indexed as row * 256 + column. The sphere map marks its middle with 1
  // and leaves the corners, outside the circle, at 0.
  EXPECT_EQ(map.sphereMap[128 * 256 + 128], 1);
  EXPECT_EQ(map.sphereMap[0], 0);
  EXPECT_EQ(map.sphereMap[255 * 256 + 255], 0);
  // The cell a vertex facing the light looks up (indices 127, 127) is lit
  // fully; a cell at the rim sees the light edge-on and keeps the ambient.
  const std::uint32_t facing = map.diffuseMap[127 * 256 + 127];
  // Light ff8000 and ambient 101010 combine here: red saturates at ff, blue is the ambient 10
  // alone, and green carries both.
  EXPECT_EQ(facing, 0xffff8f10);
  EXPECT_EQ(map.specularMap[127 * 256 + 127], 0xffffffff);
  EXPECT_EQ(map.diffuseMap[127 * 256 + 254], 0xff101010);
  EXPECT_EQ(map.specularMap[127 * 256 + 254], 0xff000000);
  // The direction is scaled to unit length: the light's position of z = 2 gives z = 1.
  EXPECT_NEAR(light.direction->z, 1, 1e-12);

  // With no lights the diffuse map holds the plain ambient colour and the specular map black; cell
  // 777 is just a sample.
  SceneData dark;
  dark.ambient = 0xff203040;
  LightMap unlit = light_map_make(dark);
  EXPECT_EQ(unlit.diffuseMap[777], 0xff203040);
  EXPECT_EQ(unlit.specularMap[777], 0xff000000);
}

}  // namespace
}  // namespace korva
