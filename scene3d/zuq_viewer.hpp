#pragma once
// The camera, directional lights, and the per-frame projection, clipping and
// facing test of a mesh's vertices and triangles. Camera space: origin at the
// camera, +z toward the look-at point, y up; screen y grows downward.
#include <cstdint>
#include <optional>

#include "scene3d/zuq_mesh.hpp"
#include "scene3d/zuq_path.hpp"
#include "scene3d/zuq_turndata.hpp"

namespace korva {

struct zuq_Viewer {
  zuq_turndata matrix;        // world to camera space
  zuq_turndata normalMatrix;  // the rotation part, for normals
  std::int32_t dirty = 1;
  zuq_path position;
  zuq_path lookAt;
  double roll = 0;
  double fovFactor = 0;  // tangent of half the field of view
  std::int32_t width = 0, height = 0;
  std::int32_t scale = 0;  // the smaller of width and height
};

zuq_Viewer zuq_Viewer_make();
zuq_Viewer zuq_Viewer_make__1p(double fovDegrees);
zuq_Viewer zuq_Viewer_TOP();
zuq_Viewer zuq_Viewer_RIGHT();
zuq_Viewer zuq_Viewer_LEFT();
zuq_Viewer zuq_Viewer_FRONT();
void zuq_Viewer_setFov__it(zuq_Viewer& c, double degrees);
std::int32_t zuq_Viewer_setScreensize__it(zuq_Viewer& c, std::int32_t width, std::int32_t height);
// The camera keeps its own copy of the vectors it is given.
void zuq_Viewer_setPos__it_1p(zuq_Viewer& c, const zuq_path& at);
zuq_path zuq_Viewer_setPos__it_3f(zuq_Viewer& c, double x, double y, double z);
void zuq_Viewer_lookAt__it_1p(zuq_Viewer& c, const zuq_path& at);
zuq_path zuq_Viewer_lookAt__it_3f(zuq_Viewer& c, double x, double y, double z);
zuq_Viewer& zuq_Viewer_roll__it(zuq_Viewer& c, double angle);
void zuq_Viewer_shift__it_3f(zuq_Viewer& c, double dx, double dy, double dz);
void zuq_Viewer_shift__it_1p(zuq_Viewer& c, const zuq_path& by);
zuq_path zuq_Viewer_rotate__it_3f(zuq_Viewer& c, double ax, double ay, double az);
zuq_path zuq_Viewer_rotate__it_1p(zuq_Viewer& c, const zuq_path& angles);
void zuq_Viewer_rebuildMatrices__it(zuq_Viewer& c);
const zuq_turndata& zuq_Viewer_getTurndata__it(zuq_Viewer& c);
const zuq_turndata& zuq_Viewer_getClitsTurndata__it(zuq_Viewer& c);

struct zuq_tonationsource {
  zuq_turndata matrix;
  zuq_turndata normalMatrix;
  std::optional<zuq_path> direction;        // unit direction
  std::optional<zuq_path> cameraDirection;  // made by project
  std::uint32_t diffuse = 0;
  std::uint32_t specular = 0;
  std::int32_t strength = 0;   // 0..255
  std::int32_t sharpness = 0;  // in 4096ths
  std::optional<zuq_turndata> projection;   // made by project
};

zuq_tonationsource zuq_tonationsource_make();
zuq_tonationsource zuq_tonationsource_make__1p(const zuq_path& direction);
zuq_tonationsource zuq_tonationsource_make__2p(const zuq_path& direction, std::uint32_t colour);
zuq_tonationsource zuq_tonationsource_make__4p(const zuq_path& direction, std::uint32_t colour, std::int32_t strength,
                                               std::int32_t sharpness);
zuq_tonationsource zuq_tonationsource_make__5p(const zuq_path& direction, std::uint32_t diffuse, std::uint32_t specular,
                                               std::int32_t strength, std::int32_t sharpness);
zuq_path zuq_tonationsource_project__it(zuq_tonationsource& light, const zuq_turndata& view);

void zuq_point_project__it(zuq_point& p, const zuq_turndata& view, const zuq_turndata& normals, const zuq_Viewer& camera);
int zuq_point_clipSlice__it(zuq_point& p, std::int32_t width, std::int32_t height);
void zuq_Triangle_project__it(zuq_Triangle& t, const zuq_turndata& normals);
void zuq_Triangle_clipSlice__it(zuq_Triangle& t);

}  // namespace korva
