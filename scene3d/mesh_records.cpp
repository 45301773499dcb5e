// Vertices, triangles and edges on their own.
#include <cmath>

#include "scene3d/dos_int.hpp"
#include "scene3d/mesh.hpp"

namespace korva {

// Builds, copies and compares single vertices, triangles and edges, and derives normals, centres
// and depths from a triangle's corners. The makers hand ownership of the new record to the caller,
// while corner and triangle pointers inside records are plain references. Functions that read
// through a triangle's corners first check that all three are set and otherwise give a default
// result.
void model_add_mesh(Model&, Mesh*) {}
void model_rebuild(Model&) {}

std::unique_ptr<Vertex> vertex_make() { return std::make_unique<Vertex>(); }

std::unique_ptr<Vertex> vertex_make_xyz(double x, double y, double z) {
  auto p = vertex_make();
  p->position = vec_make_xyz(x, y, z);
  return p;
}

std::unique_ptr<Vertex> vertex_make_at(const Vec3& at) { return vertex_make_xyz(at.x, at.y, at.z); }

std::unique_ptr<Vertex> vertex_make_at_with_uv(const Vec3& at, double u, double v) {
  auto p = vertex_make_at(at);
  p->u = u;
  p->v = v;
  return p;
}

std::unique_ptr<Vertex> vertex_make_xyz_uv(double x, double y, double z, double u, double v) {
  auto p = vertex_make_xyz(x, y, z);
  p->u = u;
  p->v = v;
  return p;
}

// Takes over position, texture coordinates and normal only; owner, triangle list, index and
// projected values start at their defaults.
std::unique_ptr<Vertex> vertex_copy(const Vertex& src) {
  auto p = vertex_make_at_with_uv(src.position, src.u, src.v);
  p->normal = vec_copy(src.normal);
  return p;
}

Vertex& vertex_set_uv(Vertex& p, double u, double v) {
  p.u = u;
  p.v = v;
  return p;
}

Vertex& vertex_scale_uv(Vertex& p, double su, double sv) {
  p.u *= su;
  p.v *= sv;
  return p;
}

int vertex_equals(const Vertex& a, const Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z ? 1 : 0;
}

// The comparison is strict, so a tolerance of 0 rejects even identical positions. Texture
// coordinates and normals are not compared.
int vertex_equals_within(const Vertex& a, const Vertex& b, double tolerance) {
  return vec_len(vec_sub(a.position, b.position)) < tolerance ? 1 : 0;
}

// Keeps the list free of duplicates, since a triangle listed twice would count twice in the vertex
// normal.
void vertex_add_triangle(Vertex& p, Triangle* t) {
  if (array_contains(p.triangles, t) == 0) array_add(p.triangles, t);
}

void vertex_clear_triangles(Vertex& p) { array_clear(p.triangles); }

void vertex_update_normal(Vertex& p) {
  // Unnormalised face normals: larger faces weigh more.
  Vec3 sum;
  for (std::int32_t i = 0; i < p.triangles.count; ++i) {
    const Triangle* t = array_item_at(p.triangles, i);
    if (t) sum = vec_add(sum, triangle_face_normal(*t));
  }
  p.normal = vec_normalize(sum);
}

std::unique_ptr<Triangle> triangle_make(Vertex* p1, Vertex* p2, Vertex* p3) {
  auto t = std::make_unique<Triangle>();
  t->p1 = p1;
  t->p2 = p2;
  t->p3 = p3;
  return t;
}

// The copy shares the corner vertices; owner, normals and visibility are not carried over.
std::unique_ptr<Triangle> triangle_copy(const Triangle& t) { return triangle_make(t.p1, t.p2, t.p3); }

namespace {
bool complete(const Triangle& t) { return t.p1 && t.p2 && t.p3; }
}  // namespace

Vec3 triangle_face_normal(const Triangle& t) {
  if (!complete(t)) return {};
  return vec_plane_normal(t.p1->position, t.p2->position, t.p3->position);
}

void triangle_update_normal(Triangle& t) {
  Vec3 n = triangle_face_normal(t);
  t.normal = vec_normalize(n);
}

// A missing corner counts as degenerate, so the mesh clean-up drops such triangles too. Positions
// must match exactly; three distinct corners on one line are not caught.
int triangle_is_degenerate(const Triangle& t) {
  if (!complete(t)) return 1;
  return vertex_equals(*t.p1, *t.p2) || vertex_equals(*t.p2, *t.p3) || vertex_equals(*t.p1, *t.p3) ? 1 : 0;
}

Vec3 triangle_centre(const Triangle& t) {
  if (!complete(t)) return {};
  // Corners (0,0,0), (3,0,0) and (0,3,0) give (1,1,0).
  return vec_scale(1.0 / 3.0, vec_add(vec_add(t.p1->position, t.p2->position), t.p3->position));
}

std::unique_ptr<Vertex> triangle_centre_vertex(const Triangle& t) {
  if (!complete(t)) return vertex_make();
  Vec3 c = triangle_centre(t);
  return vertex_make_xyz_uv(c.x, c.y, c.z, (t.p1->u + t.p2->u + t.p3->u) / 3.0, (t.p1->v + t.p2->v + t.p3->v) / 3.0);
}

// Leaves the sum undivided, as ordering by sum or by mean is the same. Camera depths 1, 2 and 3
// are stored as 65536, 131072 and 196608 and give 393216.
double triangle_depth_sum(const Triangle& t) {
  if (!complete(t)) return 0;
  return scene::wrap_add(scene::wrap_add(t.p1->depth, t.p2->depth), t.p3->depth);
}

MeshEdge edge_make_empty() { return {}; }
MeshEdge edge_make(Vertex* start, Vertex* end) { return {start, end}; }
Vertex* edge_start(const MeshEdge& l) { return l.start; }
Vertex* edge_end(const MeshEdge& l) { return l.end; }

}  // namespace korva
