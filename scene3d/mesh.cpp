// Building a mesh, rebuilding its tables and normals, transforms and clones.
#include "scene3d/mesh.hpp"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace korva {

MeshRef mesh_make() { return std::make_unique<Mesh>(); }

std::int32_t mesh_add_vertex(Mesh& o, std::unique_ptr<Vertex> p) {
  if (!p) return o.vertices.count;
  p->owner = &o;
  // The plain pointer is taken before the move, which leaves p empty. The mesh owns the vertex
  // through ownedPoints, while the vertices list only refers to it.
  Vertex* raw = p.get();
  o.ownedPoints.push_back(std::move(p));
  o.dirty = 1;
  return array_add(o.vertices, raw);
}

std::int32_t mesh_add_vertex_at(Mesh& o, double x, double y, double z) {
  return mesh_add_vertex(o, vertex_make_xyz(x, y, z));
}

std::int32_t mesh_add_vertex_with_uv(Mesh& o, double x, double y, double z, double u, double v) {
  return mesh_add_vertex(o, vertex_make_xyz_uv(x, y, z, u, v));
}

std::int32_t mesh_add_triangle(Mesh& o, std::unique_ptr<Triangle> t) {
  // A triangle without all three corners is refused, because mesh_rebuild follows the corner
  // pointers unchecked. The unchanged count is then the only sign of the refusal.
  if (!t || !t->p1 || !t->p2 || !t->p3) return o.triangles.count;
  t->owner = &o;
  Triangle* raw = t.get();
  o.ownedTriangles.push_back(std::move(t));
  o.dirty = 1;
  return array_add(o.triangles, raw);
}

std::int32_t mesh_add_triangle_of(Mesh& o, Vertex* p1, Vertex* p2, Vertex* p3) {
  return mesh_add_triangle(o, triangle_make(p1, p2, p3));
}

Mesh& mesh_add_triangle_by_index(Mesh& o, std::int32_t i1, std::int32_t i2, std::int32_t i3) {
  mesh_add_triangle_of(o, mesh_vertex(o, i1), mesh_vertex(o, i2), mesh_vertex(o, i3));
  return o;
}

Vertex* mesh_vertex(const Mesh& o, std::int32_t index) { return array_item_at(o.vertices, index); }

Triangle* mesh_triangle(const Mesh& o, std::int32_t index) { return array_item_at(o.triangles, index); }

// Removals mark the mesh dirty, as adds do, so the next rebuild drops the
// removed record from the tables.
void mesh_remove_vertex(Mesh& o, Vertex* p) {
  if (array_contains(o.vertices, p) == 0) return;
  // Relies on array_contains having left the list's cursor at the match, so no other search may
  // come in between. The vertex stays in ownedPoints, which keeps pointers from triangles that
  // still use it valid.
  array_remove_at(o.vertices, o.vertices.cursor);
  o.dirty = 1;
}

void mesh_remove_triangle(Mesh& o, Triangle* t) {
  if (array_contains(o.triangles, t) == 0) return;
  array_remove_at(o.triangles, o.triangles.cursor);
  o.dirty = 1;
}

void mesh_remove_vertex_at(Mesh& o, std::int32_t index) {
  if (index < 0 || index >= o.vertices.count) return;
  array_remove_at(o.vertices, index);
  o.dirty = 1;
}

void mesh_remove_triangle_at(Mesh& o, std::int32_t index) {
  if (index < 0 || index >= o.triangles.count) return;
  array_remove_at(o.triangles, index);
  o.dirty = 1;
}

Mesh& mesh_set_material(Mesh& o, MaterialRef material) {
  o.material = std::move(material);
  return o;
}

// Only the matrix changes; the vertices stay put until mesh_apply_transform.
void mesh_shift(Mesh& o, const Vec3& by) { transform_shift(o.matrix, by.x, by.y, by.z); }

// Turns the lists into the tables that the other functions walk, numbers the entries and links
// vertices to their triangles. It returns at once on an unchanged mesh, so code that edits the
// lists directly must set dirty.
void mesh_rebuild(Mesh& o) {
  if (o.dirty == 0) return;
  o.dirty = 0;
  o.vertexCount = o.vertices.count;
  o.vertexTable.assign(o.vertices.items.begin(), o.vertices.items.begin() + o.vertexCount);
  // The tables run backwards: vertices added as A, B, C are stored as C, B, A, so C gets index 0.
  std::reverse(o.vertexTable.begin(), o.vertexTable.end());
  o.triangleCount = o.triangles.count;
  o.triangleTable.assign(o.triangles.items.begin(), o.triangles.items.begin() + o.triangleCount);
  std::reverse(o.triangleTable.begin(), o.triangleTable.end());
  for (std::int32_t k = 0; k < o.triangleCount; ++k) o.triangleTable[static_cast<std::size_t>(k)]->index = k;
  for (std::int32_t k = 0; k < o.vertexCount; ++k) {
    Vertex* p = o.vertexTable[static_cast<std::size_t>(k)];
    p->index = k;
    // Old links are dropped first, or each rebuild would register the same triangles again.
    vertex_clear_triangles(*p);
  }
  // Last entry first: the triangles register in the order they were added.
  for (std::int32_t k = o.triangleCount - 1; k >= 0; --k) {
    Triangle* t = o.triangleTable[static_cast<std::size_t>(k)];
    vertex_add_triangle(*t->p1, t);
    vertex_add_triangle(*t->p2, t);
    vertex_add_triangle(*t->p3, t);
  }
  mesh_update_normals(o);
}

// Walks the tables, not the lists, so a vertex or triangle added since the last rebuild is not
// covered.
void mesh_update_normals(Mesh& o) {
  for (Triangle* t : o.triangleTable) triangle_update_normal(*t);
  for (Vertex* p : o.vertexTable) vertex_update_normal(*p);
}

MeshRef mesh_copy(Mesh& o) {
  MeshRef copy = mesh_make();
  mesh_rebuild(o);
  std::unordered_map<const Vertex*, Vertex*> clone_of;
  // The source table is already reversed and the clone's rebuild reverses it again. Source index k
  // therefore becomes count - 1 - k in the clone, and indices must not be carried from one to the
  // other.
  for (Vertex* p : o.vertexTable) {
    std::int32_t n = mesh_add_vertex(*copy, vertex_copy(*p));
    // The add returns the new count, so the vertex just added sits at n - 1.
    clone_of[p] = mesh_vertex(*copy, n - 1);
  }
  // A triangle whose corner is not one of the source's vertices has no
  // counterpart in the clone and is left out.
  for (Triangle* t : o.triangleTable) {
    auto a = clone_of.find(t->p1), b = clone_of.find(t->p2), c = clone_of.find(t->p3);
    if (a == clone_of.end() || b == clone_of.end() || c == clone_of.end()) continue;
    mesh_add_triangle_of(*copy, a->second, b->second, c->second);
  }
  copy->identifier = o.identifier + 1000;
  // The material is shared, so a later change to it shows on both meshes.
  copy->material = o.material;
  copy->matrix = o.matrix;
  copy->normalMatrix = o.normalMatrix;
  mesh_rebuild(*copy);
  return copy;
}

void mesh_apply_transform(Mesh& o) {
  mesh_rebuild(o);
  for (Vertex* p : o.vertexTable) p->position = vec_transform(p->position, o.matrix);
  mesh_update_normals(o);
  // The transform is now part of the positions; leaving the matrix as it was would apply it a
  // second time.
  transform_reset(o.matrix);
  transform_reset(o.normalMatrix);
}

// Moves each vertex by a random amount between -amount and amount on each axis; it does not rotate
// the mesh. With amount 2, a draw of 0.75 gives +1. Triangles sharing a vertex stay joined, since
// it moves only once.
void mesh_tilt(Mesh& o, double amount) {
  mesh_rebuild(o);
  for (Vertex* p : o.vertexTable) {
    double r1 = drand48(), r2 = drand48(), r3 = drand48();
    p->position =
        vec_add(p->position, vec_make_xyz(amount * (2 * r3 - 1), amount * (2 * r2 - 1), amount * (2 * r1 - 1)));
  }
  mesh_update_normals(o);
}

void mesh_scale_uv(Mesh& o, double su, double sv) {
  mesh_rebuild(o);
  for (Vertex* p : o.vertexTable) vertex_scale_uv(*p, su, sv);
}

void mesh_centre_on_origin(Mesh& o) {
  mesh_rebuild(o);
  // The centre is taken before any vertex moves, and the same offset then goes into the matrix. If
  // that holds only a shift, the placed mesh stays where it was. Normals need no update, as all
  // vertices move alike.
  Vec3 centre = mesh_centre(o);
  for (Vertex* p : o.vertexTable) p->position = vec_sub(p->position, centre);
  transform_shift(o.matrix, centre.x, centre.y, centre.z);
}

namespace {
// Combines each axis separately, so the result need not be a vertex: (1, 5, 0) and (3, 2, 0) have
// the minimum corner (1, 2, 0). It reads the vertices list, so it needs no rebuild first.
template <class Pick>
Vec3 corner(const Mesh& o, Pick pick) {
  if (o.vertices.count == 0) return {};
  Vec3 c = o.vertices.items[0]->position;
  for (std::int32_t i = 1; i < o.vertices.count; ++i) {
    const Vec3& p = o.vertices.items[static_cast<std::size_t>(i)]->position;
    c = vec_make_xyz(pick(c.x, p.x), pick(c.y, p.y), pick(c.z, p.z));
  }
  return vec_make_xyz(c.x, c.y, c.z);
}
}  // namespace

Vec3 mesh_min_corner(const Mesh& o) {
  return corner(o, [](double a, double b) { return std::min(a, b); });
}

Vec3 mesh_max_corner(const Mesh& o) {
  return corner(o, [](double a, double b) { return std::max(a, b); });
}

// This is the middle of the bounding box, not the average of the vertices: x values 0, 0 and 10
// give 5.
Vec3 mesh_centre(const Mesh& o) { return vec_scale(0.5, vec_add(mesh_min_corner(o), mesh_max_corner(o))); }

Vec3 mesh_size(const Mesh& o) { return vec_sub(mesh_max_corner(o), mesh_min_corner(o)); }

}  // namespace korva
