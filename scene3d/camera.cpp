// The camera and its matrices, and the light records.
#include "scene3d/camera.hpp"

#include <algorithm>
#include <cmath>

namespace korva {

Camera camera_make() {
  Camera c;
  // The angle camera_set_fov forms for 90 degrees, so the factor starts at about 1.
  c.fovFactor = std::tan(0.7853981633730001);
  return c;
}

Camera camera_make_with_fov(double fovDegrees) {
  Camera c = camera_make();
  camera_set_fov(c, fovDegrees);
  return c;
}

namespace {
// Writes the position without touching `dirty`, which a new camera already has set; the look-at
// point stays at its default.
Camera placed_at(double x, double y, double z) {
  Camera c = camera_make();
  c.position = vec_make_xyz(x, y, z);
  return c;
}
}  // namespace

Camera camera_top() { return placed_at(0, -2, 0); }
Camera camera_right() { return placed_at(-2, 0, 0); }
Camera camera_left() { return placed_at(2, 0, 0); }
Camera camera_front() { return placed_at(0, 0, -2); }

// The constant is pi / 360, halving the angle and turning it into radians at once: 60 degrees
// gives tan(30 degrees), about 0.577. The matrices don't depend on it, so `dirty` stays as it is.
void camera_set_fov(Camera& c, double degrees) { c.fovFactor = std::tan(degrees * 0.0087266462597); }

std::int32_t camera_set_screen_size(Camera& c, std::int32_t width, std::int32_t height) {
  c.width = width;
  c.height = height;
  c.scale = std::min(width, height);
  return c.scale;
}

void camera_set_position(Camera& c, const Vec3& at) {
  c.position = at;
  c.dirty = 1;
}

Vec3 camera_set_position_xyz(Camera& c, double x, double y, double z) {
  camera_set_position(c, vec_make_xyz(x, y, z));
  return c.position;
}

void camera_look_at(Camera& c, const Vec3& at) {
  c.lookAt = at;
  c.dirty = 1;
}

Vec3 camera_look_at_xyz(Camera& c, double x, double y, double z) {
  camera_look_at(c, vec_make_xyz(x, y, z));
  return c.lookAt;
}

Camera& camera_roll(Camera& c, double angle) {
  c.roll += angle;
  c.dirty = 1;
  return c;
}

// Moves both points by the same amount, so the viewing direction is kept.
void camera_shift_xyz(Camera& c, double dx, double dy, double dz) {
  Vec3 by = vec_make_xyz(dx, dy, dz);
  c.position = vec_add(c.position, by);
  c.lookAt = vec_add(c.lookAt, by);
  c.dirty = 1;
}

void camera_shift(Camera& c, const Vec3& by) { camera_shift_xyz(c, by.x, by.y, by.z); }

// Turns the position about the world origin, not about the look-at point, which stays where it is;
// the camera therefore faces a new way after the next rebuild.
Vec3 camera_rotate_xyz(Camera& c, double ax, double ay, double az) {
  c.position = vec_transform(c.position, transform_rotation(ax, ay, az));
  c.dirty = 1;
  return c.position;
}

Vec3 camera_rotate(Camera& c, const Vec3& angles) { return camera_rotate_xyz(c, angles.x, angles.y, angles.z); }

void camera_rebuild_matrices(Camera& c) {
  // The matrices are made lazily, at the first request after a change. Code that writes position,
  // lookAt or roll directly must set `dirty` itself, or the old matrices stay in use.
  if (c.dirty == 0) return;
  c.dirty = 0;
  Vec3 forward = vec_sub(c.lookAt, c.position);
  vec_normalize(forward);
  // The cross product of the world's y axis and forward, which keeps the side axis level: forward
  // (0, 0, 1) gives (1, 0, 0).
  Vec3 side = vec_make_xyz(forward.z, 0, -forward.x);
  vec_normalize(side);
  Vec3 up = vec_cross(forward, side);
  vec_normalize(up);
  Transform basis = transform_from_axes(side, up, forward);
  // Roll goes in before the shift, so it turns the axes about the line of sight and leaves the
  // camera's place alone.
  transform_apply_after_consuming(basis, transform_rotation(0, 0, c.roll));
  Transform placed = basis;
  transform_shift(placed, c.position.x, c.position.y, c.position.z);
  // The axes and position describe the camera in the world; their inverses lead from world to
  // camera. The normal matrix comes from the unshifted basis, as a direction must not move with
  // the camera's position.
  c.normalMatrix = transform_inverse(basis);
  c.matrix = transform_inverse(placed);
}

const Transform& camera_transform(Camera& c) {
  camera_rebuild_matrices(c);
  return c.matrix;
}

const Transform& camera_normal_transform(Camera& c) {
  camera_rebuild_matrices(c);
  return c.normalMatrix;
}

SceneLight light_make() { return {}; }

SceneLight light_make_toward(const Vec3& direction) {
  SceneLight l;
  // vec_normalize changes its argument, so it works on a copy.
  Vec3 d = vec_copy(direction);
  l.direction = vec_normalize(d);
  return l;
}

SceneLight light_make_coloured(const Vec3& direction, std::uint32_t colour) {
  SceneLight l = light_make_toward(direction);
  l.diffuse = colour;
  return l;
}

SceneLight light_make_with_strength(const Vec3& direction, std::uint32_t colour, std::int32_t strength,
                                    std::int32_t sharpness) {
  // The one colour serves as both diffuse and specular.
  return light_make_full(direction, colour, colour, strength, sharpness);
}

SceneLight light_make_full(const Vec3& direction, std::uint32_t diffuse, std::uint32_t specular, std::int32_t strength,
                           std::int32_t sharpness) {
  SceneLight l = light_make_toward(direction);
  l.diffuse = diffuse;
  l.specular = specular;
  l.strength = strength;
  l.sharpness = sharpness;
  return l;
}

// Joins the light's own matrix with the view and stores both that and the turned direction in the
// light. The results belong to this view, so a changed camera needs another call. A light without
// a direction is projected as a default Vec3.
Vec3 light_project(SceneLight& light, const Transform& view) {
  Transform projection = light.matrix;
  transform_apply_after(projection, view);
  light.projection = projection;
  light.cameraDirection = vec_transform(light.direction.value_or(Vec3{}), projection);
  return *light.cameraDirection;
}

}  // namespace korva
