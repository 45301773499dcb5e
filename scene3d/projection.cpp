// Per-frame projection of vertices, clipping, and the facing test of
// triangles.
#include <cmath>

#include "scene3d/camera.hpp"
#include "scene3d/dos_int.hpp"

namespace korva {

// Takes vertices and triangles from model space to the screen and decides which are visible.
// Vertices must be projected before they are clipped, and both before their triangles, which read
// the corners' depths, clip codes and camera positions.
void vertex_project(Vertex& p, const Transform& view, const Transform& normals, const Camera& camera) {
  p.cameraPosition = vec_transform(p.position, view);
  p.cameraNormal = vec_transform(p.normal, normals);
  const Vec3& at = *p.cameraPosition;
  double z = at.z;
  // Keeps the division below away from zero; NaN needs its own test because it fails every
  // comparison. The depth still uses the unclamped z.
  double zc = (z < 0.1 || std::isnan(z)) ? 0.1 : z;  // behind the eye: clipped later
  double f = camera.scale / (zc * camera.fovFactor);
  p.projectionFactor = f;
  p.screenX = scene::dos_int((camera.width >> 1) + f * at.x);
  // Screen y grows downwards, hence the minus: height 480, f 100 and y 1 give 140.
  p.screenY = scene::dos_int((camera.height >> 1) - f * at.y);
  p.depth = scene::dos_int(z * 65536);
  // Maps a normal component from -1..1 to 0..254, with 0 at 127.
  p.lightX = scene::dos_int(127 * p.cameraNormal->x + 127);
  p.lightY = scene::dos_int(127 * p.cameraNormal->y + 127);
  if (p.owner && p.owner->material && p.owner->material->texture) {
    const Texture& texture = *p.owner->material->texture;
    p.texelX = scene::dos_int(texture.width * p.u);
    p.texelY = scene::dos_int(texture.height * p.v);
  }
}

int vertex_clip(Vertex& p, std::int32_t width, std::int32_t height) {
  std::int32_t code = 0;
  if (p.screenX < 0) code |= 1;
  if (p.screenX >= width) code |= 2;
  if (p.screenY < 0) code |= 4;
  if (p.screenY >= height) code |= 8;
  double z = p.cameraPosition ? p.cameraPosition->z : 0;
  if (z < 0 || std::isnan(z)) code |= 16;
  // Sides combine as bits: x -5 and y 500 on a screen 480 high give 1 + 8 = 9.
  p.clipCode = code;
  p.visible = (code & 16) ? 0 : (code == 0 ? 1 : 0);
  return p.visible;
}

void triangle_project(Triangle& t, const Transform& normals) {
  t.cameraNormal = vec_transform(t.normal.value_or(Vec3{}), normals);
  t.depth = triangle_depth_sum(t);
}

void triangle_clip(Triangle& t) {
  if (!t.owner || !t.owner->material || !t.p1 || !t.p2 || !t.p3) {
    t.visible = 0;
    return;
  }
  // Culled only when all corners lie off the same side: codes 1, 1, 5 share bit 1, while 1, 2, 4
  // share none and may still cross the screen.
  t.culled = (t.p1->clipCode & t.p2->clipCode & t.p3->clipCode) != 0 ? 1 : 0;
  if (t.culled) {
    t.visible = 0;
    return;
  }
  Vec3 normal = t.cameraNormal.value_or(Vec3{});
  if (normal.z > 0.5) {
    t.visible = 1;
    return;
  }
  auto camera_at = [](const Vertex* p) { return p->cameraPosition.value_or(Vec3{}); };
  // The sum is not divided by three, since only its direction matters to the facing test.
  t.centre = vec_add(vec_add(camera_at(t.p1), camera_at(t.p2)), camera_at(t.p3));
  vec_normalize(t.centre);
  vec_normalize(normal);
  t.cameraNormal = normal;
  t.visible = scene_dot(t.centre, normal) > 0 ? 1 : 0;
}

}  // namespace korva
