#pragma once
// Materials, textures and the small renderer records the library carries.
// No renderer draws with them: the texture constructor answers none, and the
// area and drawer operations are stubs.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace korva {

struct zuq_tonationsource;

// A texture: `width` x `height` packed colours, row by row.
struct zuq_visual {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

struct zuq_VisualData {
  std::uint32_t tonation = 0;        // surface colour
  std::int32_t transhierarchy = 0;   // 0 opaque .. 255
  std::int32_t reflectivity = 255;
  zuq_visual* visual = nullptr;      // texture, not owned
  void* tonefield = nullptr;         // environment map, not owned
  std::int32_t flat = 0;
  std::int32_t wireframe = 0;
  std::int32_t opaque = 1;
};

// Materials are shared between meshes (a clone shares its source's).
using zuq_material_ref = std::shared_ptr<zuq_VisualData>;

zuq_material_ref zuq_VisualData_make();
zuq_material_ref zuq_VisualData_make__1i(std::uint32_t colour);
zuq_material_ref zuq_VisualData_make__1p(zuq_visual* texture);
zuq_VisualData& zuq_VisualData_setColor__it(zuq_VisualData& m, std::uint32_t colour);
zuq_VisualData& zuq_VisualData_setVisual__it(zuq_VisualData& m, zuq_visual* texture);
zuq_VisualData& zuq_VisualData_setTonefield__it(zuq_VisualData& m, void* map);
zuq_VisualData& zuq_VisualData_setFlat__it(zuq_VisualData& m, std::int32_t on);
zuq_VisualData& zuq_VisualData_setWireframe__it(zuq_VisualData& m, std::int32_t on);
int zuq_VisualData_setTranshierarchy__it(zuq_VisualData& m, std::int32_t t);
zuq_VisualData& zuq_VisualData_setReflectivity__it(zuq_VisualData& m, std::int32_t value);
std::uint32_t zuq_VisualData_getTonation__it(const zuq_VisualData& m);
std::int32_t zuq_VisualData_getTranshierarchy__it(const zuq_VisualData& m);
std::int32_t zuq_VisualData_getReflectivity__it(const zuq_VisualData& m);
zuq_visual* zuq_VisualData_getVisual__it(const zuq_VisualData& m);
void* zuq_VisualData_getTonefield__it(const zuq_VisualData& m);
std::int32_t zuq_VisualData_isFlat__it(const zuq_VisualData& m);
std::int32_t zuq_VisualData_isWireframe__it(const zuq_VisualData& m);

// Textures are never built here: the constructor answers none.
std::unique_ptr<zuq_visual> zuq_visual_make__2i(std::int32_t width, std::int32_t height);
void zuq_visual_resize__it(zuq_visual* texture);
void zuq_visual_resize__it_2i(zuq_visual* texture, std::int32_t width, std::int32_t height);
std::int32_t zuq_visual_toAverage__it(zuq_visual* texture);

struct zuq_background {
  std::uint32_t colour = 0xff000000u;  // opaque black
  zuq_visual* visual = nullptr;
};
zuq_background zuq_background_make();
zuq_background& zuq_background_setBackground__it(zuq_background& b, zuq_visual* texture);

struct zuq_visualSettings {
  std::array<std::int32_t, 6> first{};
  double real = 0;
  std::array<std::int32_t, 2> last{};
};
zuq_visualSettings zuq_visualSettings_make(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                           std::int32_t e, std::int32_t f, double g, std::int32_t h, std::int32_t i);

struct zuq_area {};
std::int32_t zuq_area_smoothie__it(zuq_area& area);
void zuq_area_add__it_5p(zuq_area& area, const void* a, const void* b, const void* c, const void* d, const void* e);

// What a renderer draws on: a row width in pixels and a depth per pixel.
struct zuq_target {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
struct zuq_frame {
  zuq_target target;
  std::vector<std::int32_t> depthBuffer;  // one depth per pixel, row by row
};
// The scene as the library reads it; it never builds one.
struct zuq_scene {
  zuq_frame* frame = nullptr;
  std::vector<zuq_tonationsource*> lights;  // not owned
  std::uint32_t ambient = 0;
};

struct zuq_drawer {
  zuq_frame* frame = nullptr;
  zuq_target* target = nullptr;
  std::vector<std::int32_t>* depthBuffer = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::vector<zuq_tonationsource*>* lights = nullptr;
};
const std::vector<zuq_tonationsource*>* zuq_drawer_rebuildReferences__it(zuq_drawer& drawer, zuq_scene& scene);

}  // namespace korva
