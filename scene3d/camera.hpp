#pragma once
// The camera, directional lights, and the per-frame projection, clipping and
// facing test of a mesh's vertices and triangles. Camera space: origin at the
// camera, +z toward the look-at point, y up; screen y grows downward.
#include <cstdint>
#include <optional>

#include "scene3d/mesh.hpp"
#include "scene3d/transform.hpp"
#include "scene3d/vec3.hpp"

namespace korva {

struct Camera {
  Transform matrix;        // world to camera space
  Transform normalMatrix;  // the rotation part, for normals
  std::int32_t dirty = 1;
  Vec3 position;
  Vec3 lookAt;
  double roll = 0;
  double fovFactor = 0;  // tangent of half the field of view
  std::int32_t width = 0, height = 0;
  std::int32_t scale = 0;  // the smaller of width and height
};

Camera camera_make();
Camera camera_make_with_fov(double fovDegrees);
Camera camera_top();
Camera camera_right();
Camera camera_left();
Camera camera_front();
void camera_set_fov(Camera& c, double degrees);
std::int32_t camera_set_screen_size(Camera& c, std::int32_t width, std::int32_t height);
// The camera keeps its own copy of the vectors it is given.
void camera_set_position(Camera& c, const Vec3& at);
Vec3 camera_set_position_xyz(Camera& c, double x, double y, double z);
void camera_look_at(Camera& c, const Vec3& at);
Vec3 camera_look_at_xyz(Camera& c, double x, double y, double z);
Camera& camera_roll(Camera& c, double angle);
void camera_shift_xyz(Camera& c, double dx, double dy, double dz);
void camera_shift(Camera& c, const Vec3& by);
Vec3 camera_rotate_xyz(Camera& c, double ax, double ay, double az);
Vec3 camera_rotate(Camera& c, const Vec3& angles);
void camera_rebuild_matrices(Camera& c);
const Transform& camera_transform(Camera& c);
const Transform& camera_normal_transform(Camera& c);

struct SceneLight {
  Transform matrix;
  Transform normalMatrix;
  std::optional<Vec3> direction;        // unit direction
  std::optional<Vec3> cameraDirection;  // made by project
  std::uint32_t diffuse = 0;
  std::uint32_t specular = 0;
  std::int32_t strength = 0;            // 0..255
  std::int32_t sharpness = 0;           // in 4096ths
  std::optional<Transform> projection;  // made by project
};

SceneLight light_make();
SceneLight light_make_toward(const Vec3& direction);
SceneLight light_make_coloured(const Vec3& direction, std::uint32_t colour);
SceneLight light_make_with_strength(const Vec3& direction, std::uint32_t colour, std::int32_t strength,
                                    std::int32_t sharpness);
SceneLight light_make_full(const Vec3& direction, std::uint32_t diffuse, std::uint32_t specular, std::int32_t strength,
                           std::int32_t sharpness);
Vec3 light_project(SceneLight& light, const Transform& view);

void vertex_project(Vertex& p, const Transform& view, const Transform& normals, const Camera& camera);
int vertex_clip(Vertex& p, std::int32_t width, std::int32_t height);
void triangle_project(Triangle& t, const Transform& normals);
void triangle_clip(Triangle& t);

}  // namespace korva
