// Camera matrices, lights, vertex projection, clipping and the facing test.
#include <gtest/gtest.h>

#include <cmath>

#include "scene3d/camera.hpp"

namespace korva {
namespace {

// Places single vertices and triangles before a camera of 640 by 480 and checks where they land,
// what is clipped and which faces show. Both transforms are the identity, so a vertex's own
// coordinates are also its camera coordinates and the expected pixels can be worked out by hand.
// Projection has to come before clipping, because clipping reads the screen position that
// projection stores. Triangles follow the same order, with a mesh rebuild before them to supply
// their normals.
struct Scene {
  MeshRef mesh = mesh_make();
  Camera camera = camera_make();
  Transform identity;
  Scene() {
    camera_set_screen_size(camera, 640, 480);
    camera.fovFactor = 1;
  }
  Vertex* vertex(double x, double y, double z) {
    Vertex* p = mesh_vertex(*mesh, mesh_add_vertex_at(*mesh, x, y, z) - 1);
    vertex_project(*p, identity, identity, camera);
    vertex_clip(*p, camera.width, camera.height);
    return p;
  }
};

TEST(SceneCamera, MatricesFollowPositionLookAtAndRoll) {
  Camera c = camera_make();
  EXPECT_NEAR(c.fovFactor, 1, 1e-9);
  EXPECT_EQ(camera_set_screen_size(c, 640, 480), 480);
  // Looking from the origin along +z is the camera's natural direction, so the view matrix is the
  // identity.
  camera_look_at_xyz(c, 0, 0, 1);
  const Transform& view = camera_transform(c);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(view.at(i, j), i == j ? 1 : 0, 1e-12);

  Camera front = camera_front();
  Vec3 origin = vec_transform(vec_make(), camera_transform(front));
  EXPECT_NEAR(origin.x, 0, 1e-12);
  EXPECT_NEAR(origin.z, 2, 1e-12);

  // Looking along +x from the origin, a point ahead lands on the axis.
  Camera side = camera_make();
  camera_look_at(side, vec_make_xyz(5, 0, 0));
  Vec3 ahead = vec_transform(vec_make_xyz(3, 0, 0), camera_transform(side));
  EXPECT_NEAR(ahead.x, 0, 1e-9);
  EXPECT_NEAR(ahead.z, 3, 1e-9);
  // Asking for the transform rebuilt the matrix and cleared the mark. A roll sets it again, so the
  // next request does not return an outdated matrix.
  EXPECT_EQ(side.dirty, 0);
  camera_roll(side, 0.5);
  EXPECT_EQ(side.dirty, 1);
  camera_shift_xyz(side, 1, 0, 0);
  // A shift moves the target along with the position, 5 + 1 = 6, so the viewing direction is kept.
  EXPECT_EQ(side.lookAt.x, 6);
  camera_rotate_xyz(side, 0, 0, 1.5707963);
  // The shift left the camera at (1, 0, 0), and a quarter turn about z carries it to (0, -1, 0).
  EXPECT_NEAR(side.position.y, -1, 1e-3);
}

TEST(SceneCamera, LightsCopyAndNormaliseTheirDirection) {
  SceneLight l = light_make_with_strength(vec_make_xyz(0, 3, 4), 0xff102030, 200, 4096);
  EXPECT_EQ(l.specular, l.diffuse);
  // (0, 3, 4) has length 5, so z becomes 4 / 5 = 0.8.
  EXPECT_NEAR(l.direction->z, 0.8, 1e-12);
  EXPECT_FALSE(light_make().direction.has_value());
  Vec3 seen = light_project(l, transform_translation(0, 0, 1));
  // The direction is transformed like a point, so the translation counts as well: 0.8 + 1 = 1.8.
  EXPECT_NEAR(seen.z, 1.8, 1e-12);
  EXPECT_NEAR(l.projection->m23, 1, 1e-12);
}

TEST(SceneProjection, ScreenPositionsDepthAndClipCodes) {
  Scene s;
  Vertex* centre = s.vertex(0, 0, 1);
  EXPECT_EQ(centre->screenX, 320);
  EXPECT_EQ(centre->screenY, 240);
  EXPECT_EQ(centre->clipCode, 0);
  EXPECT_EQ(centre->visible, 1);
  Vertex* corner = s.vertex(1, 1, 1);
  // The scale is 480 at depth 1: x is 320 + 480 = 800, and y is 240 - 480 = -240 because screen y
  // grows downwards.
  EXPECT_EQ(corner->screenX, 800);
  EXPECT_EQ(corner->screenY, -240);
  // Code 2 for past the right edge plus code 4 for above the top.
  EXPECT_EQ(corner->clipCode, 6);
  EXPECT_EQ(corner->visible, 0);
  Vertex* near = s.vertex(0, 0, 0.05);
  // Depth is z * 65536 cut to a whole number: 0.05 gives 3276.8. It keeps the real z, while the
  // projection factor uses the nearest allowed one, 480 / 0.1 = 4800.
  EXPECT_EQ(near->depth, 3276);
  EXPECT_EQ(near->projectionFactor, 4800);  // as if at 0.1
  Vertex* behind = s.vertex(0, 0, -1);
  EXPECT_EQ(behind->clipCode, 16);
  EXPECT_EQ(behind->visible, 0);

  struct Edge {
    std::int32_t x, y, code;
  };
  // Width and height are themselves outside: x = 640 is clipped, while (639, 479) is the last
  // visible pixel.
  for (Edge e : {Edge{640, 10, 2}, Edge{-1, 10, 1}, Edge{10, 480, 8}, Edge{639, 479, 0}}) {
    centre->screenX = e.x;
    centre->screenY = e.y;
    vertex_clip(*centre, 640, 480);
    EXPECT_EQ(centre->clipCode, e.code) << e.x << "," << e.y;
  }

  struct Light {
    double nx, ny, nz;
    std::int32_t lx, ly;
  };
  // The normal's x and y are mapped from -1..1 to 0..254 with 127 in the middle, so 1 gives 127 +
  // 127 = 254.
  for (Light l : {Light{0, 0, 1, 127, 127}, Light{1, 0, 0, 254, 127}, Light{-1, 0, 0, 0, 127}}) {
    centre->normal = vec_make_xyz(l.nx, l.ny, l.nz);
    vertex_project(*centre, s.identity, s.identity, s.camera);
    EXPECT_EQ(centre->lightX, l.lx);
    EXPECT_EQ(centre->lightY, l.ly);
  }

  // Texture positions come from the owner's textured material.
  Texture texture{64, 32, {}};
  mesh_set_material(*s.mesh, material_make_with_texture(&texture));
  vertex_set_uv(*centre, 0.5, 0.25);
  vertex_project(*centre, s.identity, s.identity, s.camera);
  // 0.5 of the width 64 is 32, and 0.25 of the height 32 is 8.
  EXPECT_EQ(centre->texelX, 32);
  EXPECT_EQ(centre->texelY, 8);

  // Without a screen size every vertex lands on (0, 0).
  Camera blind = camera_make();
  vertex_project(*corner, s.identity, s.identity, blind);
  EXPECT_EQ(corner->screenX, 0);
  EXPECT_EQ(corner->screenY, 0);
}

TEST(SceneProjection, TrianglesFacingCullingAndMaterial) {
  Scene s;
  Vertex* a = s.vertex(0, 0, 1);
  Vertex* b = s.vertex(0.1, 0, 1);
  Vertex* c = s.vertex(0, 0.1, 1);
  mesh_add_triangle_of(*s.mesh, a, b, c);
  Triangle* t = mesh_triangle(*s.mesh, 0);
  mesh_rebuild(*s.mesh);
  triangle_project(*t, s.identity);
  // The depth is the sum over the three corners, not their mean: each has z = 1.
  EXPECT_EQ(t->depth, 3 * 65536.0);
  triangle_clip(*t);
  EXPECT_EQ(t->visible, 0);  // no material: never visible
  mesh_set_material(*s.mesh, material_make());
  triangle_clip(*t);
  EXPECT_EQ(t->visible, 1);  // its normal (0, 0, 1) faces along +z

  // Set by hand after projection, to turn the face round without moving its corners.
  t->cameraNormal = vec_make_xyz(0, 0, -1);
  triangle_clip(*t);
  EXPECT_EQ(t->visible, 0);
  // The corners add up to (0.1, 0.1, 3), whose length is the root of 9.02. The stored centre is
  // that sum at unit length, and its direction is compared with the normal.
  EXPECT_NEAR(t->centre.z, 3 / std::sqrt(9.02), 1e-12);  // towards the corners

  // All corners are now below the screen, so the triangle is culled although its normal faces the
  // right way again.
  for (Vertex* p : {a, b, c}) p->clipCode = 8;
  t->cameraNormal = vec_make_xyz(0, 0, 1);
  triangle_clip(*t);
  EXPECT_EQ(t->culled, 1);
  EXPECT_EQ(t->visible, 0);
}

}  // namespace
}  // namespace korva
