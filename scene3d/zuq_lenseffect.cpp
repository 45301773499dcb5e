// Lens flare records: components, presets and the visibility test.
#include <cstdlib>

#include "scene3d/zuq_lenseffect.hpp"

namespace korva {

// The target pointer is taken once, here, and points into the scene's frame, so it does not follow
// a frame set later. Without a scene or frame it stays null and the depth test is skipped. No
// source mesh is made, so such a flare is not shown until it gets one.
std::unique_ptr<zuq_LensEffect> zuq_LensEffect_make__1p(zuq_scene* scene) {
  auto f = std::make_unique<zuq_LensEffect>();
  f->scene = scene;
  f->target = scene && scene->frame ? &scene->frame->target : nullptr;
  return f;
}

std::unique_ptr<zuq_LensEffect> zuq_LensEffect_make__3p(const void*, zuq_scene* scene, std::int32_t test) {
  auto f = zuq_LensEffect_make__1p(scene);
  f->occlusionTest = test;
  f->source = zuq_object_make();
  // This single vertex is the anchor that setPos moves; the rebuild enters it in the vertex table,
  // where source_vertex looks for it.
  zuq_object_addPoint__it_1p(*f->source, zuq_point_make__3f(1, 1, 1));
  f->source->dirty = 1;
  zuq_object_rebuild__it(*f->source);
  return f;
}

// The component blocks are released here (they used to be dropped).
zuq_LensEffect& zuq_LensEffect_clear__it(zuq_LensEffect& f) {
  // The source mesh and the test setting stay, so a preset can refill the flare in place.
  f.count = 0;
  f.textures.clear();
  f.positions.clear();
  return f;
}

// Texture and position share an index, so both lists must grow together. A null texture is stored
// too and still counts.
void zuq_LensEffect_addLensEffect__it(zuq_LensEffect& f, std::unique_ptr<zuq_visual> texture, double position) {
  f.textures.push_back(std::move(texture));
  f.positions.push_back(position);
  f.count = static_cast<std::int32_t>(f.textures.size());
}

namespace {
zuq_point* source_vertex(zuq_LensEffect& f) {
  if (!f.source) return nullptr;
  // Must come before the table is read, as added vertices reach it only through a rebuild; on an
  // unchanged mesh it returns at once.
  zuq_object_rebuild__it(*f.source);
  return f.source->vertexTable.empty() ? nullptr : f.source->vertexTable.front();
}
}  // namespace

void zuq_LensEffect_setPos__it(zuq_LensEffect& f, const zuq_path& position) {
  // The table holds pointers to the vertex records, so moving one needs no rebuild.
  if (zuq_point* v = source_vertex(f)) v->position = position;
}

// Reads the visible flag, screen position and depth stored on the vertex, so they must be current
// before the call.
int zuq_LensEffect_apply__it(zuq_LensEffect& f) {
  zuq_point* v = source_vertex(f);
  if (!v || v->visible == 0) return 0;
  if (f.occlusionTest == 1 && f.scene && f.scene->frame && f.target) {
    const std::vector<std::int32_t>& depths = f.scene->frame->depthBuffer;
    // Row-major index: at width 320, screen position (10, 2) is entry 650. Only a smaller stored
    // depth hides the flare; an equal one does not.
    std::int64_t at = static_cast<std::int64_t>(v->screenX) + static_cast<std::int64_t>(v->screenY) * f.target->width;
    // A position outside the depth buffer has nothing in front of it.
    if (at >= 0 && at < static_cast<std::int64_t>(depths.size()) && depths[static_cast<std::size_t>(at)] < v->depth)
      return 0;
  }
  return 1;
}

void zuq_LensEffect_addGlow__it(zuq_LensEffect& f, std::int32_t size, std::uint32_t colour) {
  zuq_LensEffect_addLensEffect__it(f, zuq_LensEffect_createGlow(size, size, colour, 256), 0);
}

// Uses the same maker as the glow, but with separate width and height and an alpha of 48 in place
// of 256.
void zuq_LensEffect_addStrike__it(zuq_LensEffect& f, std::int32_t width, std::int32_t height, std::uint32_t colour) {
  zuq_LensEffect_addLensEffect__it(f, zuq_LensEffect_createGlow(width, height, colour, 48), 0);
}

void zuq_LensEffect_addRing__it(zuq_LensEffect& f, std::int32_t size, std::uint32_t colour) {
  zuq_LensEffect_addLensEffect__it(f, zuq_LensEffect_createRing(size, colour), 0);
}

void zuq_LensEffect_addRays__it(zuq_LensEffect& f, std::int32_t size, std::int32_t count, std::int32_t width,
                                std::uint32_t colour) {
  zuq_LensEffect_addLensEffect__it(f, zuq_LensEffect_createRays(size, count, width, colour), 0);
}

void zuq_LensEffect_addSecs__it(zuq_LensEffect& f, std::int32_t n, std::int32_t base, std::int32_t spread,
                                std::int32_t c, std::int32_t d) {
  for (std::int32_t i = 0; i < n; ++i) {
    // Made in a statement of its own, so that any random numbers the maker draws come before the
    // one for the position, which lies from -1 up to but not including 1.
    std::unique_ptr<zuq_visual> texture = zuq_LensEffect_createSec(base, spread, c, d);
    zuq_LensEffect_addLensEffect__it(f, std::move(texture), 2 * drand48() - 1);
  }
}

// Clearing first makes a preset replace the old components instead of adding to them. This one
// leaves 17: five main ones and 12 secondary flares at random positions.
void zuq_LensEffect_preset1__it(zuq_LensEffect& f) {
  zuq_LensEffect_clear__it(f);
  zuq_LensEffect_addGlow__it(f, 144, 0x330099);
  zuq_LensEffect_addStrike__it(f, 320, 48, 0x3366);
  zuq_LensEffect_addStrike__it(f, 48, 240, 0x660033);
  zuq_LensEffect_addRing__it(f, 120, 0x660000);
  zuq_LensEffect_addRays__it(f, 320, 32, 20, 0x111111);
  zuq_LensEffect_addSecs__it(f, 12, 100, 64, 0x6633cc, 64);
}

// Leaves 30 components, 24 of them secondary flares from two calls with different settings.
void zuq_LensEffect_preset2__it(zuq_LensEffect& f) {
  zuq_LensEffect_clear__it(f);
  zuq_LensEffect_addGlow__it(f, 144, 0x995500);
  zuq_LensEffect_addStrike__it(f, 640, 64, 0xcc0000);
  zuq_LensEffect_addStrike__it(f, 32, 480, 0xff);
  zuq_LensEffect_addStrike__it(f, 64, 329, 0x330099);
  zuq_LensEffect_addRing__it(f, 160, 0x990000);
  zuq_LensEffect_addRays__it(f, 320, 24, 32, 0x332211);
  zuq_LensEffect_addSecs__it(f, 12, 100, 64, 0x333333, 100);
  zuq_LensEffect_addSecs__it(f, 12, 60, 40, 0x336699, 80);
}

void zuq_LensEffect_preset3__it(zuq_LensEffect& f) {
  zuq_LensEffect_clear__it(f);
  zuq_LensEffect_addGlow__it(f, 144, 0x993322);
  zuq_LensEffect_addStrike__it(f, 400, 200, 0xcc00ff);
  zuq_LensEffect_addStrike__it(f, 480, 32, 0xff);
  zuq_LensEffect_addRing__it(f, 180, 0x990000);
  zuq_LensEffect_addRays__it(f, 240, 32, 48, 0x332200);
  zuq_LensEffect_addSecs__it(f, 12, 80, 64, 0x555555, 50);
  zuq_LensEffect_addSecs__it(f, 12, 60, 40, 0x336699, 80);
}

}  // namespace korva
