#pragma once
// Materials, textures and the small renderer records the library carries.
// No renderer draws with them: the texture constructor answers none, and the
// area and drawer operations are stubs.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace korva {

struct SceneLight;

// A texture: `width` x `height` packed colours, row by row.
struct Texture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

struct Material {
  std::uint32_t colour = 0;       // surface colour
  std::int32_t transparency = 0;  // 0 opaque .. 255
  std::int32_t reflectivity = 255;
  Texture* texture = nullptr;       // texture, not owned
  void* environment_map = nullptr;  // environment map, not owned
  std::int32_t flat = 0;
  std::int32_t wireframe = 0;
  std::int32_t opaque = 1;
};

// Materials are shared between meshes (a clone shares its source's).
using MaterialRef = std::shared_ptr<Material>;

MaterialRef material_make();
MaterialRef material_make_with_colour(std::uint32_t colour);
MaterialRef material_make_with_texture(Texture* texture);
Material& material_set_colour(Material& m, std::uint32_t colour);
Material& material_set_texture(Material& m, Texture* texture);
Material& material_set_environment_map(Material& m, void* map);
Material& material_set_flat(Material& m, std::int32_t on);
Material& material_set_wireframe(Material& m, std::int32_t on);
int material_set_transparency(Material& m, std::int32_t t);
Material& material_set_reflectivity(Material& m, std::int32_t value);
std::uint32_t material_colour(const Material& m);
std::int32_t material_transparency(const Material& m);
std::int32_t material_reflectivity(const Material& m);
Texture* material_texture(const Material& m);
void* material_environment_map(const Material& m);
std::int32_t material_is_flat(const Material& m);
std::int32_t material_is_wireframe(const Material& m);

// Textures are never built here: the constructor answers none.
std::unique_ptr<Texture> texture_make(std::int32_t width, std::int32_t height);
void texture_fit(Texture* texture);
void texture_resize(Texture* texture, std::int32_t width, std::int32_t height);
std::int32_t texture_average(Texture* texture);

struct Background {
  std::uint32_t colour = 0xff000000u;  // opaque black
  Texture* texture = nullptr;
};
Background background_make();
Background& background_set_texture(Background& b, Texture* texture);

struct RenderSettings {
  std::array<std::int32_t, 6> first{};
  double real = 0;
  std::array<std::int32_t, 2> last{};
};
RenderSettings render_settings_make(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
                                    std::int32_t f, double g, std::int32_t h, std::int32_t i);

struct RenderArea {};
std::int32_t render_area_smooth(RenderArea& area);
void render_area_add(RenderArea& area, const void* a, const void* b, const void* c, const void* d, const void* e);

// What a renderer draws on: a row width in pixels and a depth per pixel.
struct RenderTarget {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
struct RenderFrame {
  RenderTarget target;
  std::vector<std::int32_t> depthBuffer;  // one depth per pixel, row by row
};
// The scene as the library reads it; it never builds one.
struct SceneData {
  RenderFrame* frame = nullptr;
  std::vector<SceneLight*> lights;  // not owned
  std::uint32_t ambient = 0;
};

struct Drawer {
  RenderFrame* frame = nullptr;
  RenderTarget* target = nullptr;
  std::vector<std::int32_t>* depthBuffer = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::vector<SceneLight*>* lights = nullptr;
};
const std::vector<SceneLight*>* drawer_rebuild_references(Drawer& drawer, SceneData& scene);

}  // namespace korva
