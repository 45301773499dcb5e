// Edge collapse, removal of degenerate triangles, merging of coincident
// vertices and subdivision.
#include <vector>

#include "scene3d/mesh.hpp"

namespace korva {

// Simplifies and refines a mesh in place by editing its vertex and triangle arrays. Subdivision
// ends in the vertex merge, which gathers close pairs, collapses each through the edge split, then
// drops the triangles this flattened. Removals use the cursor that array_contains leaves on its
// hit.
void mesh_split_edge(Mesh& o, const MeshEdge& edge) {
  if (array_contains(o.vertices, edge.start) == 0) return;
  if (array_contains(o.vertices, edge.end) == 0) return;
  mesh_rebuild(o);
  std::int32_t n = std::min(o.triangleCount, o.triangles.count);
  for (std::int32_t i = 0; i < n; ++i) {
    Triangle* t = o.triangles.items[static_cast<std::size_t>(i)];
    if (t->p1 == edge.end) t->p1 = edge.start;
    if (t->p2 == edge.end) t->p2 = edge.start;
    if (t->p3 == edge.end) t->p3 = edge.start;
  }
  // Called for its side effect: it puts the cursor on edge.end, the slot removed next.
  array_contains(o.vertices, edge.end);
  array_remove_at(o.vertices, o.vertices.cursor);
}

void mesh_remove_degenerate_triangles(Mesh& o) {
  mesh_rebuild(o);
  // Walks the table, a separate vector, so removing from the array does not disturb the loop.
  for (Triangle* t : o.triangleTable) {
    if (triangle_is_degenerate(*t) == 1 && array_contains(o.triangles, t) == 1)
      array_remove_at(o.triangles, o.triangles.cursor);
  }
  o.dirty = 1;
  mesh_rebuild(o);
}

void mesh_merge_duplicate_vertices(Mesh& o) {
  mesh_rebuild(o);
  // Pairs are gathered before any split, since a split shrinks the vertex array. Coincident a, b,
  // c give ab, ac, bc; the last is skipped because b is gone.
  std::vector<MeshEdge> edges;
  for (std::size_t j = 0; j < o.vertexTable.size(); ++j) {
    for (std::size_t k = j + 1; k < o.vertexTable.size(); ++k) {
      Vertex* a = o.vertexTable[j];
      Vertex* b = o.vertexTable[k];
      if (vertex_equals_within(*a, *b, 0.0001) == 1) edges.push_back(edge_make(a, b));
    }
  }
  for (const MeshEdge& e : edges) mesh_split_edge(o, e);
  mesh_rebuild(o);
  mesh_remove_degenerate_triangles(o);
  o.dirty = 1;
  mesh_rebuild(o);
}

namespace {
// The new vertex of the edge (a, b): the midpoint, pulled against the mean
// normal where the two end normals differ (their mean is then shorter).
Vertex* edge_vertex(Mesh& o, const Vertex& a, const Vertex& b) {
  Vec3 mid = vec_scale(0.5, vec_add(a.position, b.position));
  double half = vec_len(vec_sub(mid, a.position));
  Vec3 mean = vec_scale(0.5, vec_add(a.normal, b.normal));
  // Taken before normalising loses it. Unit normals at right angles give 0.707, so an edge of
  // length 2 moves its midpoint by 0.293; equal ones move it by 0.
  double len = vec_len(mean);
  vec_normalize(mean);
  Vec3 at = vec_sub(mid, vec_scale((1 - len) * half, mean));
  std::int32_t n = mesh_add_vertex(o, vertex_make_at_with_uv(at, (a.u + b.u) / 2, (a.v + b.v) / 2));
  return mesh_vertex(o, n - 1);
}
}  // namespace

void mesh_subdivide(Mesh& o) {
  mesh_rebuild(o);
  // Fixed before the loop, so triangles appended below are not split again.
  std::int32_t n = std::min(o.triangleCount, o.triangles.count);
  for (std::int32_t i = 0; i < n; ++i) {
    Triangle* t = o.triangles.items[static_cast<std::size_t>(i)];
    Vertex* a = t->p1;
    Vertex* b = t->p2;
    Vertex* c = t->p3;
    Vertex* ab = edge_vertex(o, *a, *b);
    Vertex* bc = edge_vertex(o, *b, *c);
    Vertex* ca = edge_vertex(o, *c, *a);
    t->p2 = ab;
    t->p3 = ca;
    mesh_add_triangle_of(o, b, bc, ab);
    mesh_add_triangle_of(o, c, ca, bc);
    mesh_add_triangle_of(o, ab, bc, ca);
    o.dirty = 1;
  }
  // Triangles sharing an edge each made their own midpoint; merging joins the copies.
  mesh_merge_duplicate_vertices(o);
}

}  // namespace korva
