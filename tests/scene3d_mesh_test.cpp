// Meshes: rebuild, normals, clean-up, subdivision, baking and clones.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "scene3d/zuq_mesh.hpp"

namespace korva {
namespace {

zuq_point* add_point(zuq_object& o, double x, double y, double z) {
  return zuq_object_point__it(o, zuq_object_addPoint__it_3f(o, x, y, z) - 1);
}

TEST(SceneMesh, RebuildReversesTablesAndListsAdjacency) {
  auto mesh = zuq_object_make();
  zuq_point* first = add_point(*mesh, 0, 0, 0);
  zuq_point* second = add_point(*mesh, 1, 0, 0);
  zuq_point* third = add_point(*mesh, 0, 1, 0);
  zuq_point* lonely = add_point(*mesh, 5, 5, 5);
  zuq_object_addTriangle__it_3p(*mesh, first, second, third);
  zuq_object_addTriangle__it_3i(*mesh, 0, 2, 1);
  zuq_object_addTriangle__it_3i(*mesh, 0, 1, 99);  // no such vertex: nothing added
  zuq_object_rebuild__it(*mesh);
  EXPECT_EQ(mesh->dirty, 0);
  ASSERT_EQ(mesh->vertexCount, 4);
  EXPECT_EQ(mesh->vertexTable[1], third);
  EXPECT_EQ(mesh->vertexTable[3], first);
  EXPECT_EQ(first->index, 3);
  EXPECT_EQ(mesh->triangleCount, 2);
  EXPECT_EQ(zuq_object_triangle__it(*mesh, 0)->index, 1);
  EXPECT_EQ(first->triangles.count, 2);
  EXPECT_EQ(zuq_array_pickIndexed__it(first->triangles, 0), zuq_object_triangle__it(*mesh, 0));  // order added
  // Opposite windings cancel in the vertex normals; the lonely vertex has none.
  EXPECT_EQ(zuq_path_len(first->normal), 0);
  EXPECT_EQ(zuq_path_len(lonely->normal), 0);
  EXPECT_NEAR(zuq_object_triangle__it(*mesh, 0)->normal->z, 1, 1e-12);

  // A removal marks the mesh dirty so the tables follow.
  zuq_object_removePoint__it_1p(*mesh, lonely);
  zuq_object_rebuild__it(*mesh);
  EXPECT_EQ(mesh->vertexCount, 3);
}

TEST(SceneMesh, DegenerateTrianglesAndCoincidentVerticesGo) {
  auto mesh = zuq_object_make();
  zuq_point* a = add_point(*mesh, 0, 0, 0);
  zuq_point* b = add_point(*mesh, 1, 0, 0);
  zuq_point* c = add_point(*mesh, 0, 1, 0);
  zuq_point* a_again = add_point(*mesh, 0, 0, 0);
  zuq_object_addTriangle__it_3p(*mesh, a, b, c);
  zuq_object_addTriangle__it_3p(*mesh, a, b, a_again);  // p1 and p3 coincide
  zuq_object_removePrevTriangles__it(*mesh);
  ASSERT_EQ(mesh->triangleCount, 1);
  EXPECT_EQ(zuq_object_triangle__it(*mesh, 0)->p3, c);

  struct Pair {
    double gap;
    int vertices_left;
  };
  for (Pair p : {Pair{0.00005, 1}, Pair{0.5, 2}}) {
    auto m = zuq_object_make();
    add_point(*m, 0, 0, 0);
    add_point(*m, p.gap, 0, 0);
    zuq_object_removeDuplicatePoints__it(*m);
    EXPECT_EQ(m->vertexCount, p.vertices_left) << p.gap;
  }

  // Three coincident vertices: only the last one added (table position 0) stays.
  auto three = zuq_object_make();
  add_point(*three, 2, 2, 2);
  add_point(*three, 2, 2, 2);
  zuq_point* last = add_point(*three, 2, 2, 2);
  zuq_point* other = add_point(*three, 9, 9, 9);
  zuq_point* another = add_point(*three, 9, 8, 9);
  zuq_object_addTriangle__it_3i(*three, 0, 3, 4);
  zuq_object_removeDuplicatePoints__it(*three);
  ASSERT_EQ(three->vertexCount, 3);
  EXPECT_EQ(three->vertexTable[2], last);
  ASSERT_EQ(three->triangleCount, 1);
  EXPECT_EQ(three->triangleTable[0]->p1, last);
  EXPECT_EQ(three->triangleTable[0]->p2, other);
  EXPECT_EQ(three->triangleTable[0]->p3, another);
}

TEST(SceneMesh, SubdivisionOfAFlatTriangleMakesFourOnItsEdges) {
  auto mesh = zuq_object_make();
  zuq_object_addPoint__it_5f(*mesh, 0, 0, 0, 0, 0);
  zuq_object_addPoint__it_5f(*mesh, 2, 0, 0, 1, 0);
  zuq_object_addPoint__it_5f(*mesh, 0, 2, 0, 0, 1);
  zuq_object_addTriangle__it_3i(*mesh, 0, 1, 2);
  zuq_object_meshSmooth__it(*mesh);
  ASSERT_EQ(mesh->triangleCount, 4);
  ASSERT_EQ(mesh->vertexCount, 6);
  std::set<std::pair<double, double>> at;
  for (zuq_point* p : mesh->vertexTable) {
    EXPECT_EQ(p->position.z, 0);
    at.insert({p->position.x, p->position.y});
    if (p->position.x == 1 && p->position.y == 1) {
      EXPECT_EQ(p->u, 0.5);
      EXPECT_EQ(p->v, 0.5);
    }
  }
  EXPECT_EQ(at, (std::set<std::pair<double, double>>{{0, 0}, {2, 0}, {0, 2}, {1, 0}, {0, 1}, {1, 1}}));

  // Where the end normals differ, the midpoint moves against their mean.
  auto bent = zuq_object_make();
  zuq_object_addPoint__it_3f(*bent, 0, 0, 0);
  zuq_object_addPoint__it_3f(*bent, 1, 0, 0);
  zuq_object_addPoint__it_3f(*bent, 0, 1, 0);
  zuq_object_addPoint__it_3f(*bent, 0, 0, 1);
  zuq_object_addTriangle__it_3i(*bent, 0, 1, 2);
  zuq_object_addTriangle__it_3i(*bent, 0, 3, 1);
  zuq_object_meshSmooth__it(*bent);
  bool pulled = false;
  for (zuq_point* p : bent->vertexTable)
    if (p->position.x > 0.4 && p->position.x < 0.6 && std::abs(p->position.y) + std::abs(p->position.z) > 1e-6)
      pulled = true;
  EXPECT_TRUE(pulled);
  EXPECT_EQ(bent->triangleCount, 8);
}

TEST(SceneMesh, BakeJitterRecentreAndClone) {
  auto mesh = zuq_object_make();
  zuq_object_addPoint__it_3f(*mesh, 0, 0, 0);
  zuq_object_addPoint__it_3f(*mesh, 4, 0, 0);
  zuq_object_addPoint__it_3f(*mesh, 0, 2, 0);
  zuq_object_addTriangle__it_3i(*mesh, 0, 1, 2);
  zuq_object_setVisualData__it(*mesh, zuq_VisualData_make__1i(0xff123456));
  zuq_object_shift__it(*mesh, zuq_path_make__3f(10, 0, 0));
  zuq_object_turndataMeltdown__it(*mesh);
  EXPECT_EQ(zuq_object_point__it(*mesh, 1)->position.x, 14);
  EXPECT_EQ(mesh->matrix.m03, 0);

  EXPECT_EQ(zuq_object_getCenter__it(*mesh).x, 12);
  EXPECT_EQ(zuq_object_getDimension__it(*mesh).y, 2);
  zuq_object_detach__it(*mesh);
  EXPECT_EQ(zuq_object_point__it(*mesh, 0)->position.x, -2);
  EXPECT_EQ(zuq_object_point__it(*mesh, 0)->position.y, -1);
  EXPECT_EQ(mesh->matrix.m03, 12);

  auto clone = zuq_object_getExtraFuck__it(*mesh);
  EXPECT_EQ(clone->identifier, 124456);
  EXPECT_EQ(clone->material, mesh->material);
  EXPECT_EQ(clone->matrix.m03, 12);
  ASSERT_EQ(clone->vertexCount, 3);
  ASSERT_EQ(clone->triangleCount, 1);
  std::set<zuq_point*> own(clone->vertexTable.begin(), clone->vertexTable.end());
  const zuq_Triangle* t = clone->triangleTable[0];
  EXPECT_TRUE(own.count(t->p1) && own.count(t->p2) && own.count(t->p3));
  t->p1->position.x = 99;
  for (zuq_point* p : mesh->vertexTable) EXPECT_NE(p->position.x, 99);

  srand48(3);
  zuq_path before = zuq_object_point__it(*mesh, 2)->position;
  zuq_object_tilt__it(*mesh, 0.25);
  zuq_path after = zuq_object_point__it(*mesh, 2)->position;
  EXPECT_NE(after.x, before.x);
  EXPECT_LE(std::abs(after.x - before.x), 0.25);
  EXPECT_LE(std::abs(after.z - before.z), 0.25);

  zuq_object_scaleVisualCoordinates__it(*clone, 2, 3);
}

}  // namespace
}  // namespace korva
