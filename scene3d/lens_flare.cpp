// Lens flare records: components, presets and the visibility test.
#include "scene3d/lens_flare.hpp"

#include <cstdlib>

namespace korva {

// `target` points into the scene's frame and is taken once, here, so the frame must outlive the
// flare's use of it. Without a scene or frame it is null, and flare_is_shown then skips the depth
// test.
std::unique_ptr<LensFlare> flare_make(SceneData* scene) {
  auto f = std::make_unique<LensFlare>();
  f->scene = scene;
  f->target = scene && scene->frame ? &scene->frame->target : nullptr;
  return f;
}

std::unique_ptr<LensFlare> flare_make_with_test(const void*, SceneData* scene, std::int32_t test) {
  auto f = flare_make(scene);
  f->occlusionTest = test;
  // The flare's place is held by a mesh of one vertex. It is marked dirty and rebuilt so that the
  // vertex table source_vertex() reads is filled.
  f->source = mesh_make();
  mesh_add_vertex(*f->source, vertex_make_xyz(1, 1, 1));
  f->source->dirty = 1;
  mesh_rebuild(*f->source);
  return f;
}

// The component blocks are released here.
LensFlare& flare_clear(LensFlare& f) {
  f.count = 0;
  f.textures.clear();
  f.positions.clear();
  return f;
}

// Textures and positions are parallel: entry i of one belongs to entry i of the other, and `count`
// follows their size. Adding through here keeps the three in step.
void flare_add_component(LensFlare& f, std::unique_ptr<Texture> texture, double position) {
  f.textures.push_back(std::move(texture));
  f.positions.push_back(position);
  f.count = static_cast<std::int32_t>(f.textures.size());
}

namespace {
// Null for a flare made without a source, as by flare_make, so setting its position does nothing
// and it counts as not shown.
Vertex* source_vertex(LensFlare& f) {
  if (!f.source) return nullptr;
  mesh_rebuild(*f.source);
  return f.source->vertexTable.empty() ? nullptr : f.source->vertexTable.front();
}
}  // namespace

void flare_set_position(LensFlare& f, const Vec3& position) {
  if (Vertex* v = source_vertex(f)) v->position = position;
}

// Uses the vertex's visible flag, screen position and depth as they stand; it projects nothing
// itself, so these must be current for the frame.
int flare_is_shown(LensFlare& f) {
  Vertex* v = source_vertex(f);
  if (!v || v->visible == 0) return 0;
  if (f.occlusionTest == 1 && f.scene && f.scene->frame && f.target) {
    const std::vector<std::int32_t>& depths = f.scene->frame->depthBuffer;
    // Row times width plus column, in 64 bits so the product can't overflow: x 10, y 2 at width
    // 320 is entry 650. A stored depth smaller than the vertex's hides the flare.
    std::int64_t at = static_cast<std::int64_t>(v->screenX) + static_cast<std::int64_t>(v->screenY) * f.target->width;
    // A position outside the depth buffer has nothing in front of it.
    if (at >= 0 && at < static_cast<std::int64_t>(depths.size()) && depths[static_cast<std::size_t>(at)] < v->depth)
      return 0;
  }
  return 1;
}

void flare_add_glow(LensFlare& f, std::int32_t size, std::uint32_t colour) {
  flare_add_component(f, flare_create_glow(size, size, colour, 256), 0);
}

void flare_add_strike(LensFlare& f, std::int32_t width, std::int32_t height, std::uint32_t colour) {
  // The same generator as the glow, with separate width and height and 48 in place of 256 as its
  // last argument.
  flare_add_component(f, flare_create_glow(width, height, colour, 48), 0);
}

void flare_add_ring(LensFlare& f, std::int32_t size, std::uint32_t colour) {
  flare_add_component(f, flare_create_ring(size, colour), 0);
}

void flare_add_rays(LensFlare& f, std::int32_t size, std::int32_t count, std::int32_t width, std::uint32_t colour) {
  flare_add_component(f, flare_create_rays(size, count, width, colour), 0);
}

void flare_add_secondaries(LensFlare& f, std::int32_t n, std::int32_t base, std::int32_t spread, std::int32_t c,
                           std::int32_t d) {
  for (std::int32_t i = 0; i < n; ++i) {
    // Made in its own statement, before the position is drawn: as arguments of one call the two
    // would have no fixed order, and any random draws made by the generator could fall on either
    // side.
    std::unique_ptr<Texture> texture = flare_create_secondary(base, spread, c, d);
    // Spreads the positions over -1 up to but not including 1, where the other parts sit at 0; a
    // draw of 0.75 gives 0.5.
    flare_add_component(f, std::move(texture), 2 * drand48() - 1);
  }
}

void flare_preset1(LensFlare& f) {
  // Clearing first makes a preset replace the components instead of adding to them; source, target
  // and occlusion test are kept. This one ends with 17 components: five single parts and 12
  // secondaries.
  flare_clear(f);
  flare_add_glow(f, 144, 0x330099);
  flare_add_strike(f, 320, 48, 0x3366);
  flare_add_strike(f, 48, 240, 0x660033);
  flare_add_ring(f, 120, 0x660000);
  flare_add_rays(f, 320, 32, 20, 0x111111);
  flare_add_secondaries(f, 12, 100, 64, 0x6633cc, 64);
}

void flare_preset2(LensFlare& f) {
  flare_clear(f);
  flare_add_glow(f, 144, 0x995500);
  flare_add_strike(f, 640, 64, 0xcc0000);
  flare_add_strike(f, 32, 480, 0xff);
  flare_add_strike(f, 64, 329, 0x330099);
  flare_add_ring(f, 160, 0x990000);
  flare_add_rays(f, 320, 24, 32, 0x332211);
  // Two groups of 12, differing in size and colour, bring this preset to 30 components.
  flare_add_secondaries(f, 12, 100, 64, 0x333333, 100);
  flare_add_secondaries(f, 12, 60, 40, 0x336699, 80);
}

void flare_preset3(LensFlare& f) {
  flare_clear(f);
  flare_add_glow(f, 144, 0x993322);
  flare_add_strike(f, 400, 200, 0xcc00ff);
  flare_add_strike(f, 480, 32, 0xff);
  flare_add_ring(f, 180, 0x990000);
  flare_add_rays(f, 240, 32, 48, 0x332200);
  // With its five single parts and two groups of 12, this preset has 29 components.
  flare_add_secondaries(f, 12, 80, 64, 0x555555, 50);
  flare_add_secondaries(f, 12, 60, 40, 0x336699, 80);
}

}  // namespace korva
