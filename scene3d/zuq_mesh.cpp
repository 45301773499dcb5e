// Building a mesh, rebuilding its tables and normals, transforms and clones.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "scene3d/zuq_mesh.hpp"

namespace korva {

zuq_object_ref zuq_object_make() { return std::make_unique<zuq_object>(); }

// The mesh takes ownership, while the array holds a plain pointer that stays valid because the
// record itself never moves. A null vertex changes nothing and returns the present count.
std::int32_t zuq_object_addPoint__it_1p(zuq_object& o, std::unique_ptr<zuq_point> p) {
  if (!p) return o.vertices.count;
  p->owner = &o;
  zuq_point* raw = p.get();
  o.ownedPoints.push_back(std::move(p));
  o.dirty = 1;
  return zuq_array_addElement__it(o.vertices, raw);
}

std::int32_t zuq_object_addPoint__it_3f(zuq_object& o, double x, double y, double z) {
  return zuq_object_addPoint__it_1p(o, zuq_point_make__3f(x, y, z));
}

std::int32_t zuq_object_addPoint__it_5f(zuq_object& o, double x, double y, double z, double u, double v) {
  return zuq_object_addPoint__it_1p(o, zuq_point_make__5f(x, y, z, u, v));
}

std::int32_t zuq_object_addTriangle__it_1t(zuq_object& o, std::unique_ptr<zuq_Triangle> t) {
  // A rejected triangle is destroyed on return. The corners are not checked for belonging to this
  // mesh.
  if (!t || !t->p1 || !t->p2 || !t->p3) return o.triangles.count;
  t->owner = &o;
  zuq_Triangle* raw = t.get();
  o.ownedTriangles.push_back(std::move(t));
  o.dirty = 1;
  return zuq_array_addElement__it(o.triangles, raw);
}

std::int32_t zuq_object_addTriangle__it_3p(zuq_object& o, zuq_point* p1, zuq_point* p2, zuq_point* p3) {
  return zuq_object_addTriangle__it_1t(o, zuq_Triangle_make(p1, p2, p3));
}

// Indices follow the vertex array, not the vertex table, which runs the other way: of 4 vertices,
// array index 0 is table entry 3.
zuq_object& zuq_object_addTriangle__it_3i(zuq_object& o, std::int32_t i1, std::int32_t i2, std::int32_t i3) {
  zuq_object_addTriangle__it_3p(o, zuq_object_point__it(o, i1), zuq_object_point__it(o, i2), zuq_object_point__it(o, i3));
  return o;
}

zuq_point* zuq_object_point__it(const zuq_object& o, std::int32_t index) {
  return zuq_array_pickIndexed__it(o.vertices, index);
}

zuq_Triangle* zuq_object_triangle__it(const zuq_object& o, std::int32_t index) {
  return zuq_array_pickIndexed__it(o.triangles, index);
}

// Removals mark the mesh dirty, as adds do, so the next rebuild drops the
// removed record from the tables.
void zuq_object_removePoint__it_1p(zuq_object& o, zuq_point* p) {
  if (zuq_array_contains__it(o.vertices, p) == 0) return;
  // The search has just left the position it found in the cursor, so no other search on this array
  // may come between. Triangles that use the vertex keep their pointer to it.
  zuq_array_removeIndexed__it(o.vertices, o.vertices.cursor);
  o.dirty = 1;
}

void zuq_object_removeTriangle__it_1p(zuq_object& o, zuq_Triangle* t) {
  if (zuq_array_contains__it(o.triangles, t) == 0) return;
  zuq_array_removeIndexed__it(o.triangles, o.triangles.cursor);
  o.dirty = 1;
}

void zuq_object_removePointAt__it_1i(zuq_object& o, std::int32_t index) {
  // An index out of range returns before the dirty flag is set, so it causes no needless rebuild.
  if (index < 0 || index >= o.vertices.count) return;
  zuq_array_removeIndexed__it(o.vertices, index);
  o.dirty = 1;
}

void zuq_object_removeTriangleAt__it_1i(zuq_object& o, std::int32_t index) {
  if (index < 0 || index >= o.triangles.count) return;
  zuq_array_removeIndexed__it(o.triangles, index);
  o.dirty = 1;
}

zuq_object& zuq_object_setVisualData__it(zuq_object& o, zuq_material_ref material) {
  o.material = std::move(material);
  return o;
}

// Changes only the matrix; the vertex positions stay as they are.
void zuq_object_shift__it(zuq_object& o, const zuq_path& by) { zuq_turndata_shift__it(o.matrix, by.x, by.y, by.z); }

// Turns the arrays into tables, numbers the records, relinks vertices to triangles and recomputes
// normals. Code that walks the tables calls this first, and a mesh that is not dirty returns at
// once.
void zuq_object_rebuild__it(zuq_object& o) {
  if (o.dirty == 0) return;
  o.dirty = 0;
  o.vertexCount = o.vertices.count;
  o.vertexTable.assign(o.vertices.items.begin(), o.vertices.items.begin() + o.vertexCount);
  // The tables run opposite to the arrays: vertices A, B, C become C, B, A with indices 0, 1, 2.
  std::reverse(o.vertexTable.begin(), o.vertexTable.end());
  o.triangleCount = o.triangles.count;
  o.triangleTable.assign(o.triangles.items.begin(), o.triangles.items.begin() + o.triangleCount);
  std::reverse(o.triangleTable.begin(), o.triangleTable.end());
  for (std::int32_t k = 0; k < o.triangleCount; ++k) o.triangleTable[static_cast<std::size_t>(k)]->index = k;
  for (std::int32_t k = 0; k < o.vertexCount; ++k) {
    zuq_point* p = o.vertexTable[static_cast<std::size_t>(k)];
    p->index = k;
    // The old triangle lists must be emptied before the loop below registers triangles, or each
    // rebuild would add to what the last one left.
    zuq_point_resetSistas__it(*p);
  }
  // Last entry first: the triangles register in the order they were added.
  for (std::int32_t k = o.triangleCount - 1; k >= 0; --k) {
    zuq_Triangle* t = o.triangleTable[static_cast<std::size_t>(k)];
    zuq_point_registerSista__it(*t->p1, t);
    zuq_point_registerSista__it(*t->p2, t);
    zuq_point_registerSista__it(*t->p3, t);
  }
  zuq_object_regenerate__it(o);
}

// Works from the tables as they stand, so it suits moved vertices, but added or removed records
// need a rebuild. Faces go first so that their normals are current when the vertices are handled.
void zuq_object_regenerate__it(zuq_object& o) {
  for (zuq_Triangle* t : o.triangleTable) zuq_Triangle_regenerateClits__it(*t);
  for (zuq_point* p : o.vertexTable) zuq_point_regenerateClits__it(*p);
}

zuq_object_ref zuq_object_getExtraFuck__it(zuq_object& o) {
  zuq_object_ref copy = zuq_object_make();
  zuq_object_rebuild__it(o);
  // Maps each source vertex to its copy, so that the new triangles point at corners in the clone
  // and not in the source.
  std::unordered_map<const zuq_point*, zuq_point*> clone_of;
  for (zuq_point* p : o.vertexTable) {
    // Walking the reversed table means the clone's vertex array has the opposite order to the
    // source's, so an array index does not name the same vertex in both. The returned count less
    // one is the index of the new vertex.
    std::int32_t n = zuq_object_addPoint__it_1p(*copy, zuq_point_getExtraFuck__it(*p));
    clone_of[p] = zuq_object_point__it(*copy, n - 1);
  }
  // A triangle whose corner is not one of the source's vertices has no
  // counterpart in the clone and is left out.
  for (zuq_Triangle* t : o.triangleTable) {
    auto a = clone_of.find(t->p1), b = clone_of.find(t->p2), c = clone_of.find(t->p3);
    if (a == clone_of.end() || b == clone_of.end() || c == clone_of.end()) continue;
    zuq_object_addTriangle__it_3p(*copy, a->second, b->second, c->second);
  }
  copy->identifier = o.identifier + 1000;
  copy->material = o.material;
  copy->matrix = o.matrix;
  copy->normalMatrix = o.normalMatrix;
  zuq_object_rebuild__it(*copy);
  return copy;
}

// Applies the matrix to the positions for good and then resets it, since keeping it would apply
// the transform twice. Normals are computed afresh from the moved vertices, which is why the
// normal matrix is reset too.
void zuq_object_turndataMeltdown__it(zuq_object& o) {
  zuq_object_rebuild__it(o);
  for (zuq_point* p : o.vertexTable) p->position = zuq_path_transform__it(p->position, o.matrix);
  zuq_object_regenerate__it(o);
  zuq_turndata_reset__it(o.matrix);
  zuq_turndata_reset__it(o.normalMatrix);
}

void zuq_object_tilt__it(zuq_object& o, double amount) {
  zuq_object_rebuild__it(o);
  for (zuq_point* p : o.vertexTable) {
    // Separate statements fix the order of the draws, the first going to z and the last to x. With
    // amount 2, a draw of 0.75 moves a coordinate by 2 * (1.5 - 1) = 1.
    double r1 = drand48(), r2 = drand48(), r3 = drand48();
    p->position = zuq_path_add(
        p->position, zuq_path_make__3f(amount * (2 * r3 - 1), amount * (2 * r2 - 1), amount * (2 * r1 - 1)));
  }
  // The vertices moved independently, so the normals no longer fit. Triangles sharing a vertex
  // stay joined, as they point to the same record.
  zuq_object_regenerate__it(o);
}

void zuq_object_scaleVisualCoordinates__it(zuq_object& o, double su, double sv) {
  zuq_object_rebuild__it(o);
  for (zuq_point* p : o.vertexTable) zuq_point_scaleVisualCoordinates__it(*p, su, sv);
}

// Centres the vertices on the origin and hands the offset to the matrix. A mesh spanning 2 to 6 in
// x then spans -2 to 2 with a shift of 4, which leaves it in place if the matrix neither turns nor
// scales. Normals need no update, as all vertices move by the same amount.
void zuq_object_detach__it(zuq_object& o) {
  zuq_object_rebuild__it(o);
  zuq_path centre = zuq_object_getCenter__it(o);
  for (zuq_point* p : o.vertexTable) p->position = zuq_path_sub(p->position, centre);
  zuq_turndata_shift__it(o.matrix, centre.x, centre.y, centre.z);
}

namespace {
template <class Pick>
zuq_path corner(const zuq_object& o, Pick pick) {
  if (o.vertices.count == 0) return {};
  // Starting from a real vertex and not from zero keeps the origin out of the box when the mesh
  // lies away from it.
  zuq_path c = o.vertices.items[0]->position;
  for (std::int32_t i = 1; i < o.vertices.count; ++i) {
    const zuq_path& p = o.vertices.items[static_cast<std::size_t>(i)]->position;
    c = zuq_path_make__3f(pick(c.x, p.x), pick(c.y, p.y), pick(c.z, p.z));
  }
  return zuq_path_make__3f(c.x, c.y, c.z);
}
}  // namespace

zuq_path zuq_object_min__it(const zuq_object& o) {
  return corner(o, [](double a, double b) { return std::min(a, b); });
}

zuq_path zuq_object_max__it(const zuq_object& o) {
  return corner(o, [](double a, double b) { return std::max(a, b); });
}

// This is the middle of the bounding box, not the mean of the vertices: x values 0, 0 and 9 give
// 4.5, not 3.
zuq_path zuq_object_getCenter__it(const zuq_object& o) {
  return zuq_path_scale(0.5, zuq_path_add(zuq_object_min__it(o), zuq_object_max__it(o)));
}

zuq_path zuq_object_getDimension__it(const zuq_object& o) {
  return zuq_path_sub(zuq_object_max__it(o), zuq_object_min__it(o));
}

}  // namespace korva
