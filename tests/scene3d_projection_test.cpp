// Camera matrices, lights, vertex projection, clipping and the facing test.
#include <gtest/gtest.h>

#include <cmath>

#include "scene3d/zuq_viewer.hpp"

namespace korva {
namespace {

struct Scene {
  zuq_object_ref mesh = zuq_object_make();
  zuq_Viewer camera = zuq_Viewer_make();
  zuq_turndata identity;
  Scene() {
    zuq_Viewer_setScreensize__it(camera, 640, 480);
    camera.fovFactor = 1;
  }
  zuq_point* vertex(double x, double y, double z) {
    zuq_point* p = zuq_object_point__it(*mesh, zuq_object_addPoint__it_3f(*mesh, x, y, z) - 1);
    zuq_point_project__it(*p, identity, identity, camera);
    zuq_point_clipSlice__it(*p, camera.width, camera.height);
    return p;
  }
};

TEST(SceneCamera, MatricesFollowPositionLookAtAndRoll) {
  zuq_Viewer c = zuq_Viewer_make();
  EXPECT_NEAR(c.fovFactor, 1, 1e-9);
  EXPECT_EQ(zuq_Viewer_setScreensize__it(c, 640, 480), 480);
  zuq_Viewer_lookAt__it_3f(c, 0, 0, 1);
  const zuq_turndata& view = zuq_Viewer_getTurndata__it(c);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(view.at(i, j), i == j ? 1 : 0, 1e-12);

  zuq_Viewer front = zuq_Viewer_FRONT();
  zuq_path origin = zuq_path_transform__it(zuq_path_make(), zuq_Viewer_getTurndata__it(front));
  EXPECT_NEAR(origin.x, 0, 1e-12);
  EXPECT_NEAR(origin.z, 2, 1e-12);

  // Looking along +x from the origin, a point ahead lands on the axis.
  zuq_Viewer side = zuq_Viewer_make();
  zuq_Viewer_lookAt__it_1p(side, zuq_path_make__3f(5, 0, 0));
  zuq_path ahead = zuq_path_transform__it(zuq_path_make__3f(3, 0, 0), zuq_Viewer_getTurndata__it(side));
  EXPECT_NEAR(ahead.x, 0, 1e-9);
  EXPECT_NEAR(ahead.z, 3, 1e-9);
  EXPECT_EQ(side.dirty, 0);
  zuq_Viewer_roll__it(side, 0.5);
  EXPECT_EQ(side.dirty, 1);
  zuq_Viewer_shift__it_3f(side, 1, 0, 0);
  EXPECT_EQ(side.lookAt.x, 6);
  zuq_Viewer_rotate__it_3f(side, 0, 0, 1.5707963);
  EXPECT_NEAR(side.position.y, -1, 1e-3);
}

TEST(SceneCamera, LightsCopyAndNormaliseTheirDirection) {
  zuq_tonationsource l = zuq_tonationsource_make__4p(zuq_path_make__3f(0, 3, 4), 0xff102030, 200, 4096);
  EXPECT_EQ(l.specular, l.diffuse);
  EXPECT_NEAR(l.direction->z, 0.8, 1e-12);
  EXPECT_FALSE(zuq_tonationsource_make().direction.has_value());
  zuq_path seen = zuq_tonationsource_project__it(l, zuq_turndata_shiftTurndata__3f(0, 0, 1));
  EXPECT_NEAR(seen.z, 1.8, 1e-12);
  EXPECT_NEAR(l.projection->m23, 1, 1e-12);
}

TEST(SceneProjection, ScreenPositionsDepthAndClipCodes) {
  Scene s;
  zuq_point* centre = s.vertex(0, 0, 1);
  EXPECT_EQ(centre->screenX, 320);
  EXPECT_EQ(centre->screenY, 240);
  EXPECT_EQ(centre->clipCode, 0);
  EXPECT_EQ(centre->visible, 1);
  zuq_point* corner = s.vertex(1, 1, 1);
  EXPECT_EQ(corner->screenX, 800);
  EXPECT_EQ(corner->screenY, -240);
  EXPECT_EQ(corner->clipCode, 6);
  EXPECT_EQ(corner->visible, 0);
  zuq_point* near = s.vertex(0, 0, 0.05);
  EXPECT_EQ(near->depth, 3276);
  EXPECT_EQ(near->projectionFactor, 4800);  // as if at 0.1
  zuq_point* behind = s.vertex(0, 0, -1);
  EXPECT_EQ(behind->clipCode, 16);
  EXPECT_EQ(behind->visible, 0);

  struct Edge {
    std::int32_t x, y, code;
  };
  for (Edge e : {Edge{640, 10, 2}, Edge{-1, 10, 1}, Edge{10, 480, 8}, Edge{639, 479, 0}}) {
    centre->screenX = e.x;
    centre->screenY = e.y;
    zuq_point_clipSlice__it(*centre, 640, 480);
    EXPECT_EQ(centre->clipCode, e.code) << e.x << "," << e.y;
  }

  struct Light {
    double nx, ny, nz;
    std::int32_t lx, ly;
  };
  for (Light l : {Light{0, 0, 1, 127, 127}, Light{1, 0, 0, 254, 127}, Light{-1, 0, 0, 0, 127}}) {
    centre->normal = zuq_path_make__3f(l.nx, l.ny, l.nz);
    zuq_point_project__it(*centre, s.identity, s.identity, s.camera);
    EXPECT_EQ(centre->lightX, l.lx);
    EXPECT_EQ(centre->lightY, l.ly);
  }

  // Texture positions come from the owner's textured material.
  zuq_visual texture{64, 32, {}};
  zuq_object_setVisualData__it(*s.mesh, zuq_VisualData_make__1p(&texture));
  zuq_point_setUV__it(*centre, 0.5, 0.25);
  zuq_point_project__it(*centre, s.identity, s.identity, s.camera);
  EXPECT_EQ(centre->texelX, 32);
  EXPECT_EQ(centre->texelY, 8);

  // Without a screen size every vertex lands on (0, 0).
  zuq_Viewer blind = zuq_Viewer_make();
  zuq_point_project__it(*corner, s.identity, s.identity, blind);
  EXPECT_EQ(corner->screenX, 0);
  EXPECT_EQ(corner->screenY, 0);
}

TEST(SceneProjection, TrianglesFacingCullingAndMaterial) {
  Scene s;
  zuq_point* a = s.vertex(0, 0, 1);
  zuq_point* b = s.vertex(0.1, 0, 1);
  zuq_point* c = s.vertex(0, 0.1, 1);
  zuq_object_addTriangle__it_3p(*s.mesh, a, b, c);
  zuq_Triangle* t = zuq_object_triangle__it(*s.mesh, 0);
  zuq_object_rebuild__it(*s.mesh);
  zuq_Triangle_project__it(*t, s.identity);
  EXPECT_EQ(t->depth, 3 * 65536.0);
  zuq_Triangle_clipSlice__it(*t);
  EXPECT_EQ(t->visible, 0);  // no material: never visible
  zuq_object_setVisualData__it(*s.mesh, zuq_VisualData_make());
  zuq_Triangle_clipSlice__it(*t);
  EXPECT_EQ(t->visible, 1);  // its normal (0, 0, 1) faces along +z

  t->cameraNormal = zuq_path_make__3f(0, 0, -1);
  zuq_Triangle_clipSlice__it(*t);
  EXPECT_EQ(t->visible, 0);
  EXPECT_NEAR(t->centre.z, 3 / std::sqrt(9.02), 1e-12);  // towards the corners

  for (zuq_point* p : {a, b, c}) p->clipCode = 8;
  t->cameraNormal = zuq_path_make__3f(0, 0, 1);
  zuq_Triangle_clipSlice__it(*t);
  EXPECT_EQ(t->culled, 1);
  EXPECT_EQ(t->visible, 0);
}

}  // namespace
}  // namespace korva
