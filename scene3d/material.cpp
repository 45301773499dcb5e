/*
 * Keeps the surface settings a mesh refers to and the links from a drawer to its scene. Most
 * setters store a value and return the material so calls can be chained; transparency and
 * reflectivity are limited to 0..255 first. Textures and environment maps are held as plain
 * pointers, so whoever supplies them must keep them alive as long as the material uses them.
 */
#include "scene3d/material.hpp"

#include <algorithm>

namespace korva {

MaterialRef material_make() { return std::make_shared<Material>(); }

MaterialRef material_make_with_colour(std::uint32_t colour) {
  auto m = material_make();
  m->colour = colour;
  return m;
}

MaterialRef material_make_with_texture(Texture* texture) {
  auto m = material_make();
  m->texture = texture;
  return m;
}

Material& material_set_colour(Material& m, std::uint32_t colour) {
  m.colour = colour;
  return m;
}
Material& material_set_texture(Material& m, Texture* texture) {
  m.texture = texture;
  return m;
}
Material& material_set_environment_map(Material& m, void* map) {
  m.environment_map = map;
  return m;
}
Material& material_set_flat(Material& m, std::int32_t on) {
  m.flat = on;
  return m;
}
Material& material_set_wireframe(Material& m, std::int32_t on) {
  m.wireframe = on;
  return m;
}

// Sets the opaque flag together with the value, so the two agree only while changes go through
// here: 300 is stored as 255 with opaque 0, and -5 as 0 with opaque 1. The flag is returned, not
// the material, so this call cannot be chained.
int material_set_transparency(Material& m, std::int32_t t) {
  m.transparency = std::clamp(t, 0, 255);
  m.opaque = m.transparency == 0 ? 1 : 0;
  return m.opaque;
}

Material& material_set_reflectivity(Material& m, std::int32_t value) {
  m.reflectivity = std::clamp(value, 0, 255);
  return m;
}

std::uint32_t material_colour(const Material& m) { return m.colour; }
std::int32_t material_transparency(const Material& m) { return m.transparency; }
std::int32_t material_reflectivity(const Material& m) { return m.reflectivity; }
Texture* material_texture(const Material& m) { return m.texture; }
void* material_environment_map(const Material& m) { return m.environment_map; }
std::int32_t material_is_flat(const Material& m) { return m.flat; }
std::int32_t material_is_wireframe(const Material& m) { return m.wireframe; }

// Callers must expect null: the flare constructors test for it before painting and pass it on.
std::unique_ptr<Texture> texture_make(std::int32_t, std::int32_t) { return nullptr; }
void texture_fit(Texture*) {}
void texture_resize(Texture*, std::int32_t, std::int32_t) {}
std::int32_t texture_average(Texture*) { return 0; }

Background background_make() { return {}; }
Background& background_set_texture(Background& b, Texture* texture) {
  b.texture = texture;
  return b;
}

RenderSettings render_settings_make(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
                                    std::int32_t f, double g, std::int32_t h, std::int32_t i) {
  return {{a, b, c, d, e, f}, g, {h, i}};
}

std::int32_t render_area_smooth(RenderArea&) { return 1; }
void render_area_add(RenderArea&, const void*, const void*, const void*, const void*, const void*) {}

// Points the drawer into the scene and its frame, so both must outlive its use. Width and height
// are copies and go stale if the target is resized; call this again after that or after the scene
// gets another frame. Without a frame the pointers are null and the sizes 0.
const std::vector<SceneLight*>* drawer_rebuild_references(Drawer& drawer, SceneData& scene) {
  drawer.frame = scene.frame;
  drawer.target = scene.frame ? &scene.frame->target : nullptr;
  drawer.depthBuffer = scene.frame ? &scene.frame->depthBuffer : nullptr;
  drawer.width = scene.frame ? scene.frame->target.width : 0;
  drawer.height = scene.frame ? scene.frame->target.height : 0;
  drawer.lights = &scene.lights;
  return drawer.lights;
}

}  // namespace korva
