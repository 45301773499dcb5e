// Edge collapse, removal of degenerate triangles, merging of coincident
// vertices and subdivision.
#include <vector>

#include "scene3d/zuq_mesh.hpp"

namespace korva {

// Collapses an edge onto its start point: corners on edge.end are redirected, then edge.end leaves
// the vertex list. A triangle that used both ends is left with two equal corners, for
// zuq_object_removePrevTriangles__it to drop. The caller has to set dirty.
void zuq_object_edgeMeet__it(zuq_object& o, const zuq_line& edge) {
  if (zuq_array_contains__it(o.vertices, edge.start) == 0) return;
  if (zuq_array_contains__it(o.vertices, edge.end) == 0) return;
  zuq_object_rebuild__it(o);
  std::int32_t n = std::min(o.triangleCount, o.triangles.count);
  for (std::int32_t i = 0; i < n; ++i) {
    zuq_Triangle* t = o.triangles.items[static_cast<std::size_t>(i)];
    if (t->p1 == edge.end) t->p1 = edge.start;
    if (t->p2 == edge.end) t->p2 = edge.start;
    if (t->p3 == edge.end) t->p3 = edge.start;
  }
  // Searched for its side effect: the cursor lands on edge.end, and the removal takes its index
  // from there.
  zuq_array_contains__it(o.vertices, edge.end);
  zuq_array_removeIndexed__it(o.vertices, o.vertices.cursor);
}

void zuq_object_removePrevTriangles__it(zuq_object& o) {
  zuq_object_rebuild__it(o);
  // The walk is over triangleTable while the removals act on triangles, so they do not disturb the
  // loop.
  for (zuq_Triangle* t : o.triangleTable) {
    if (zuq_Triangle_met__it(*t) == 1 && zuq_array_contains__it(o.triangles, t) == 1)
      zuq_array_removeIndexed__it(o.triangles, o.triangles.cursor);
  }
  o.dirty = 1;
  zuq_object_rebuild__it(o);
}

void zuq_object_removeDuplicatePoints__it(zuq_object& o) {
  zuq_object_rebuild__it(o);
  std::vector<zuq_line> edges;
  for (std::size_t j = 0; j < o.vertexTable.size(); ++j) {
    // Pairs are gathered first and collapsed afterwards. Three coincident points A, B, C give AB,
    // AC and BC; the first two remove B and C, and BC then returns early because B is gone.
    for (std::size_t k = j + 1; k < o.vertexTable.size(); ++k) {
      zuq_point* a = o.vertexTable[j];
      zuq_point* b = o.vertexTable[k];
      if (zuq_point_equals__it_2p(*a, *b, 0.0001) == 1) edges.push_back(zuq_line_make__p2(a, b));
    }
  }
  for (const zuq_line& e : edges) zuq_object_edgeMeet__it(o, e);
  zuq_object_rebuild__it(o);
  zuq_object_removePrevTriangles__it(o);
  o.dirty = 1;
  zuq_object_rebuild__it(o);
}

namespace {
// The new vertex of the edge (a, b): the midpoint, pulled against the mean
// normal where the two end normals differ (their mean is then shorter).
zuq_point* edge_vertex(zuq_object& o, const zuq_point& a, const zuq_point& b) {
  zuq_path mid = zuq_path_scale(0.5, zuq_path_add(a.position, b.position));
  double half = zuq_path_len(zuq_path_sub(mid, a.position));
  zuq_path mean = zuq_path_scale(0.5, zuq_path_add(a.normal, b.normal));
  // Must be read before mean is normalised in place. For an edge 2 long with unit normals at right
  // angles, len is about 0.707 and the shift about 0.293.
  double len = zuq_path_len(mean);
  zuq_path_erect__it(mean);
  zuq_path at = zuq_path_sub(mid, zuq_path_scale((1 - len) * half, mean));
  std::int32_t n = zuq_object_addPoint__it_1p(o, zuq_point_make__1p_2f(at, (a.u + b.u) / 2, (a.v + b.v) / 2));
  return zuq_object_point__it(o, n - 1);
}
}  // namespace

void zuq_object_meshSmooth__it(zuq_object& o) {
  zuq_object_rebuild__it(o);
  // Fixed before the loop, so the triangles appended below are not split again.
  std::int32_t n = std::min(o.triangleCount, o.triangles.count);
  for (std::int32_t i = 0; i < n; ++i) {
    zuq_Triangle* t = o.triangles.items[static_cast<std::size_t>(i)];
    zuq_point* a = t->p1;
    zuq_point* b = t->p2;
    zuq_point* c = t->p3;
    zuq_point* ab = edge_vertex(o, *a, *b);
    zuq_point* bc = edge_vertex(o, *b, *c);
    zuq_point* ca = edge_vertex(o, *c, *a);
    t->p2 = ab;
    t->p3 = ca;
    zuq_object_addTriangle__it_3p(o, b, bc, ab);
    zuq_object_addTriangle__it_3p(o, c, ca, bc);
    zuq_object_addTriangle__it_3p(o, ab, bc, ca);
    o.dirty = 1;
  }
  // Triangles sharing an edge each made their own vertex on it, and these are merged here: two
  // triangles over 4 vertices become 8 over 10, then over 9.
  zuq_object_removeDuplicatePoints__it(o);
}

}  // namespace korva
