/*
 * Creates and edits the surface records that meshes share, and fills the small records that
 * describe a drawing target. The makers hand out a shared pointer, while the setters and getters
 * work on the record by reference, so a change shows in every mesh holding it. Textures and maps
 * are kept as bare pointers, which the caller must keep alive for as long as a record refers to
 * them. The drawer is likewise filled with pointers into a scene and its frame.
 */
#include "scene3d/zuq_visualdata.hpp"

#include <algorithm>

namespace korva {

zuq_material_ref zuq_VisualData_make() { return std::make_shared<zuq_VisualData>(); }

zuq_material_ref zuq_VisualData_make__1i(std::uint32_t colour) {
  auto m = zuq_VisualData_make();
  m->tonation = colour;
  return m;
}

zuq_material_ref zuq_VisualData_make__1p(zuq_visual* texture) {
  auto m = zuq_VisualData_make();
  m->visual = texture;
  return m;
}

zuq_VisualData& zuq_VisualData_setColor__it(zuq_VisualData& m, std::uint32_t colour) {
  m.tonation = colour;
  return m;
}
zuq_VisualData& zuq_VisualData_setVisual__it(zuq_VisualData& m, zuq_visual* texture) {
  m.visual = texture;
  return m;
}
zuq_VisualData& zuq_VisualData_setTonefield__it(zuq_VisualData& m, void* map) {
  m.tonefield = map;
  return m;
}
zuq_VisualData& zuq_VisualData_setFlat__it(zuq_VisualData& m, std::int32_t on) {
  m.flat = on;
  return m;
}
zuq_VisualData& zuq_VisualData_setWireframe__it(zuq_VisualData& m, std::int32_t on) {
  m.wireframe = on;
  return m;
}

// Clamps first, then derives opaque from the clamped value, so the two fields agree: 300 is stored
// as 255 with opaque 0, and -5 as 0 with opaque 1. Returns the opaque flag, not the record, so it
// can't be chained like the other setters.
int zuq_VisualData_setTranshierarchy__it(zuq_VisualData& m, std::int32_t t) {
  m.transhierarchy = std::clamp(t, 0, 255);
  m.opaque = m.transhierarchy == 0 ? 1 : 0;
  return m.opaque;
}

zuq_VisualData& zuq_VisualData_setReflectivity__it(zuq_VisualData& m, std::int32_t value) {
  m.reflectivity = std::clamp(value, 0, 255);
  return m;
}

std::uint32_t zuq_VisualData_getTonation__it(const zuq_VisualData& m) { return m.tonation; }
std::int32_t zuq_VisualData_getTranshierarchy__it(const zuq_VisualData& m) { return m.transhierarchy; }
std::int32_t zuq_VisualData_getReflectivity__it(const zuq_VisualData& m) { return m.reflectivity; }
zuq_visual* zuq_VisualData_getVisual__it(const zuq_VisualData& m) { return m.visual; }
void* zuq_VisualData_getTonefield__it(const zuq_VisualData& m) { return m.tonefield; }
std::int32_t zuq_VisualData_isFlat__it(const zuq_VisualData& m) { return m.flat; }
std::int32_t zuq_VisualData_isWireframe__it(const zuq_VisualData& m) { return m.wireframe; }

std::unique_ptr<zuq_visual> zuq_visual_make__2i(std::int32_t, std::int32_t) { return nullptr; }
void zuq_visual_resize__it(zuq_visual*) {}
void zuq_visual_resize__it_2i(zuq_visual*, std::int32_t, std::int32_t) {}
std::int32_t zuq_visual_toAverage__it(zuq_visual*) { return 0; }

zuq_background zuq_background_make() { return {}; }
zuq_background& zuq_background_setBackground__it(zuq_background& b, zuq_visual* texture) {
  b.visual = texture;
  return b;
}

zuq_visualSettings zuq_visualSettings_make(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                           std::int32_t e, std::int32_t f, double g, std::int32_t h, std::int32_t i) {
  // The inner braces follow the field order of the struct: six integers, the real, then the last
  // two integers.
  return {{a, b, c, d, e, f}, g, {h, i}};
}

std::int32_t zuq_area_smoothie__it(zuq_area&) { return 1; }
void zuq_area_add__it_5p(zuq_area&, const void*, const void*, const void*, const void*, const void*) {}

// Without a frame, the pointers become null and the sizes 0, while lights is still set, so the
// result is never null. Width and height are copies, so call this again after the scene gets
// another frame or its target is resized. The scene must outlive the drawer's use of it.
const std::vector<zuq_tonationsource*>* zuq_drawer_rebuildReferences__it(zuq_drawer& drawer, zuq_scene& scene) {
  drawer.frame = scene.frame;
  drawer.target = scene.frame ? &scene.frame->target : nullptr;
  drawer.depthBuffer = scene.frame ? &scene.frame->depthBuffer : nullptr;
  drawer.width = scene.frame ? scene.frame->target.width : 0;
  drawer.height = scene.frame ? scene.frame->target.height : 0;
  drawer.lights = &scene.lights;
  return drawer.lights;
}

}  // namespace korva
