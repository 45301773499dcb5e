// Meshes: rebuild, normals, clean-up, subdivision, baking and clones.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "scene3d/mesh.hpp"

namespace korva {
namespace {

// Builds small meshes point by point and checks what the mesh operations leave behind. Vertices
// and triangles are looked up by the order in which they were added, while mesh_rebuild fills the
// vertex and triangle tables in reverse order and works out indices, adjacency and normals. Adding
// a vertex returns the new count, so the helper subtracts one to reach the vertex just made. The
// pointers it returns let a test follow one vertex through a rebuild or a merge, even when its
// table position changes.
Vertex* add_point(Mesh& o, double x, double y, double z) { return mesh_vertex(o, mesh_add_vertex_at(o, x, y, z) - 1); }

TEST(SceneMesh, RebuildReversesTablesAndListsAdjacency) {
  auto mesh = mesh_make();
  Vertex* first = add_point(*mesh, 0, 0, 0);
  Vertex* second = add_point(*mesh, 1, 0, 0);
  Vertex* third = add_point(*mesh, 0, 1, 0);
  Vertex* lonely = add_point(*mesh, 5, 5, 5);
  mesh_add_triangle_of(*mesh, first, second, third);
  // The same three corners in the opposite winding, so this face's normal is the negative of the
  // first one's.
  mesh_add_triangle_by_index(*mesh, 0, 2, 1);
  mesh_add_triangle_by_index(*mesh, 0, 1, 99);  // no such vertex: nothing added
  mesh_rebuild(*mesh);
  EXPECT_EQ(mesh->dirty, 0);
  ASSERT_EQ(mesh->vertexCount, 4);
  // With four vertices, the one added at place i lands at table position 3 - i: third was added at
  // place 2 and is found at 1.
  EXPECT_EQ(mesh->vertexTable[1], third);
  EXPECT_EQ(mesh->vertexTable[3], first);
  EXPECT_EQ(first->index, 3);
  EXPECT_EQ(mesh->triangleCount, 2);
  // Triangles are reversed in the same way: the first of two gets index 1.
  EXPECT_EQ(mesh_triangle(*mesh, 0)->index, 1);
  EXPECT_EQ(first->triangles.count, 2);
  EXPECT_EQ(array_item_at(first->triangles, 0), mesh_triangle(*mesh, 0));  // order added
  // Opposite windings cancel in the vertex normals; the lonely vertex has none.
  EXPECT_EQ(vec_len(first->normal), 0);
  EXPECT_EQ(vec_len(lonely->normal), 0);
  // Edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1), so counter-clockwise corners
  // give a normal towards the viewer on +z.
  EXPECT_NEAR(mesh_triangle(*mesh, 0)->normal->z, 1, 1e-12);

  // A removal marks the mesh dirty so the tables follow.
  mesh_remove_vertex(*mesh, lonely);
  mesh_rebuild(*mesh);
  EXPECT_EQ(mesh->vertexCount, 3);
}

TEST(SceneMesh, DegenerateTrianglesAndCoincidentVerticesGo) {
  auto mesh = mesh_make();
  Vertex* a = add_point(*mesh, 0, 0, 0);
  Vertex* b = add_point(*mesh, 1, 0, 0);
  Vertex* c = add_point(*mesh, 0, 1, 0);
  Vertex* a_again = add_point(*mesh, 0, 0, 0);
  mesh_add_triangle_of(*mesh, a, b, c);
  // a and a_again are different vertices at one position, so the clean-up has to compare
  // positions, not pointers.
  mesh_add_triangle_of(*mesh, a, b, a_again);  // p1 and p3 coincide
  mesh_remove_degenerate_triangles(*mesh);
  ASSERT_EQ(mesh->triangleCount, 1);
  EXPECT_EQ(mesh_triangle(*mesh, 0)->p3, c);

  struct Pair {
    double gap;
    int vertices_left;
  };
  // The merge distance lies between these gaps: 0.00005 apart counts as the same point, 0.5 apart
  // does not.
  for (Pair p : {Pair{0.00005, 1}, Pair{0.5, 2}}) {
    auto m = mesh_make();
    add_point(*m, 0, 0, 0);
    add_point(*m, p.gap, 0, 0);
    mesh_merge_duplicate_vertices(*m);
    EXPECT_EQ(m->vertexCount, p.vertices_left) << p.gap;
  }

  // Three coincident vertices: only the last one added (table position 0) stays.
  auto three = mesh_make();
  add_point(*three, 2, 2, 2);
  add_point(*three, 2, 2, 2);
  Vertex* last = add_point(*three, 2, 2, 2);
  Vertex* other = add_point(*three, 9, 9, 9);
  Vertex* another = add_point(*three, 9, 8, 9);
  // Corner 0 is the first of the coincident vertices, one that the merge removes, so the triangle
  // must be redirected to the survivor.
  mesh_add_triangle_by_index(*three, 0, 3, 4);
  mesh_merge_duplicate_vertices(*three);
  ASSERT_EQ(three->vertexCount, 3);
  // The survivors in order of adding are last, other and another. The reversed table puts the
  // earliest of them, last, at position 2.
  EXPECT_EQ(three->vertexTable[2], last);
  ASSERT_EQ(three->triangleCount, 1);
  EXPECT_EQ(three->triangleTable[0]->p1, last);
  EXPECT_EQ(three->triangleTable[0]->p2, other);
  EXPECT_EQ(three->triangleTable[0]->p3, another);
}

TEST(SceneMesh, SubdivisionOfAFlatTriangleMakesFourOnItsEdges) {
  auto mesh = mesh_make();
  mesh_add_vertex_with_uv(*mesh, 0, 0, 0, 0, 0);
  mesh_add_vertex_with_uv(*mesh, 2, 0, 0, 1, 0);
  mesh_add_vertex_with_uv(*mesh, 0, 2, 0, 0, 1);
  mesh_add_triangle_by_index(*mesh, 0, 1, 2);
  mesh_subdivide(*mesh);
  ASSERT_EQ(mesh->triangleCount, 4);
  // Three corners plus one midpoint per edge make six. The four new triangles share the midpoints
  // instead of each having its own copy.
  ASSERT_EQ(mesh->vertexCount, 6);
  std::set<std::pair<double, double>> at;
  for (Vertex* p : mesh->vertexTable) {
    EXPECT_EQ(p->position.z, 0);
    at.insert({p->position.x, p->position.y});
    // The midpoint of the edge from (2, 0) to (0, 2). Its texture position is the mean of (1, 0)
    // and (0, 1).
    if (p->position.x == 1 && p->position.y == 1) {
      EXPECT_EQ(p->u, 0.5);
      EXPECT_EQ(p->v, 0.5);
    }
  }
  EXPECT_EQ(at, (std::set<std::pair<double, double>>{{0, 0}, {2, 0}, {0, 2}, {1, 0}, {0, 1}, {1, 1}}));

  // Where the end normals differ, the midpoint moves against their mean.
  auto bent = mesh_make();
  mesh_add_vertex_at(*bent, 0, 0, 0);
  mesh_add_vertex_at(*bent, 1, 0, 0);
  mesh_add_vertex_at(*bent, 0, 1, 0);
  mesh_add_vertex_at(*bent, 0, 0, 1);
  mesh_add_triangle_by_index(*bent, 0, 1, 2);
  // This face points along +y and the first along +z. They share the edge from vertex 0 to vertex
  // 1, which makes a fold.
  mesh_add_triangle_by_index(*bent, 0, 3, 1);
  mesh_subdivide(*bent);
  bool pulled = false;
  for (Vertex* p : bent->vertexTable)
    if (p->position.x > 0.4 && p->position.x < 0.6 && std::abs(p->position.y) + std::abs(p->position.z) > 1e-6)
      pulled = true;
  EXPECT_TRUE(pulled);
  EXPECT_EQ(bent->triangleCount, 8);
}

TEST(SceneMesh, BakeJitterRecentreAndClone) {
  auto mesh = mesh_make();
  mesh_add_vertex_at(*mesh, 0, 0, 0);
  mesh_add_vertex_at(*mesh, 4, 0, 0);
  mesh_add_vertex_at(*mesh, 0, 2, 0);
  mesh_add_triangle_by_index(*mesh, 0, 1, 2);
  mesh_set_material(*mesh, material_make_with_colour(0xff123456));
  // The shift goes into the mesh's matrix and leaves the positions alone. mesh_apply_transform
  // then moves it into the vertices, 4 + 10 = 14, and clears the matrix so that it is not applied
  // twice.
  mesh_shift(*mesh, vec_make_xyz(10, 0, 0));
  mesh_apply_transform(*mesh);
  EXPECT_EQ(mesh_vertex(*mesh, 1)->position.x, 14);
  EXPECT_EQ(mesh->matrix.m03, 0);

  EXPECT_EQ(mesh_centre(*mesh).x, 12);
  EXPECT_EQ(mesh_size(*mesh).y, 2);
  // The centre (12, 1, 0) is taken off every vertex, 10 - 12 = -2 in x, and put into the matrix,
  // so the mesh stays where it was in the scene.
  mesh_centre_on_origin(*mesh);
  EXPECT_EQ(mesh_vertex(*mesh, 0)->position.x, -2);
  EXPECT_EQ(mesh_vertex(*mesh, 0)->position.y, -1);
  EXPECT_EQ(mesh->matrix.m03, 12);

  auto clone = mesh_copy(*mesh);
  EXPECT_EQ(clone->identifier, 124456);
  // The clone shares the material but has vertices of its own.
  EXPECT_EQ(clone->material, mesh->material);
  EXPECT_EQ(clone->matrix.m03, 12);
  ASSERT_EQ(clone->vertexCount, 3);
  ASSERT_EQ(clone->triangleCount, 1);
  // The copied triangle must point at the clone's vertices. Pointers left on the source would let
  // an edit of one mesh change the other.
  std::set<Vertex*> own(clone->vertexTable.begin(), clone->vertexTable.end());
  const Triangle* t = clone->triangleTable[0];
  EXPECT_TRUE(own.count(t->p1) && own.count(t->p2) && own.count(t->p3));
  t->p1->position.x = 99;
  for (Vertex* p : mesh->vertexTable) EXPECT_NE(p->position.x, 99);

  srand48(3);
  Vec3 before = mesh_vertex(*mesh, 2)->position;
  mesh_tilt(*mesh, 0.25);
  Vec3 after = mesh_vertex(*mesh, 2)->position;
  EXPECT_NE(after.x, before.x);
  // The amount is a bound on the change in each coordinate, not the change itself.
  EXPECT_LE(std::abs(after.x - before.x), 0.25);
  EXPECT_LE(std::abs(after.z - before.z), 0.25);

  mesh_scale_uv(*clone, 2, 3);
}

}  // namespace
}  // namespace korva
