#pragma once
// Meshes: vertices, triangles and the mesh that owns them, with tables
// rebuilt lazily from the arrays, per-vertex triangle lists, face and vertex
// normals, and the clean-up and subdivision operations.
//
// A mesh owns every vertex and triangle ever added to it; removing one from
// the arrays leaves the record alive (so no table or list dangles) until the
// mesh itself goes.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "scene3d/material.hpp"
#include "scene3d/scene_array.hpp"
#include "scene3d/transform.hpp"
#include "scene3d/vec3.hpp"

namespace korva {

struct Mesh;
struct Triangle;

struct Vertex {
  Mesh* owner = nullptr;
  Vec3 position;
  std::optional<Vec3> cameraPosition;  // made by the projection
  Vec3 normal;
  std::optional<Vec3> cameraNormal;  // made by the projection
  std::int32_t screenX = 0, screenY = 0;
  std::int32_t depth = 0;  // camera-space z in 16.16 fixed point
  double u = 0, v = 0;
  std::int32_t lightX = 0, lightY = 0;
  std::int32_t texelX = 0, texelY = 0;
  std::int32_t visible = 1;
  std::int32_t clipCode = 0;
  std::int32_t index = 0;
  double projectionFactor = 0;
  SceneArray<Triangle*> triangles;  // triangles with this corner
};

struct Triangle {
  Mesh* owner = nullptr;
  std::int32_t visible = 1;
  std::int32_t culled = 0;
  Vertex* p1 = nullptr;
  Vertex* p2 = nullptr;
  Vertex* p3 = nullptr;
  std::optional<Vec3> normal;
  std::optional<Vec3> cameraNormal;
  Vec3 centre;
  double depth = 0;
  std::int32_t index = 0;
};

struct MeshEdge {
  Vertex* start = nullptr;
  Vertex* end = nullptr;
};

struct Mesh {
  Transform matrix;
  Transform normalMatrix;
  SceneArray<Vertex*> vertices;
  SceneArray<Triangle*> triangles;
  std::int32_t identifier = 123456;
  std::int32_t dirty = 1;
  std::vector<Vertex*> vertexTable;
  std::vector<Triangle*> triangleTable;
  std::int32_t vertexCount = 0;
  std::int32_t triangleCount = 0;
  MaterialRef material;

  // Every record ever added, kept until the mesh goes.
  std::vector<std::unique_ptr<Vertex>> ownedPoints;
  std::vector<std::unique_ptr<Triangle>> ownedTriangles;

  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
};

using MeshRef = std::unique_ptr<Mesh>;

struct Model {};
void model_add_mesh(Model& model, Mesh* mesh);
void model_rebuild(Model& model);

// Vertices.
std::unique_ptr<Vertex> vertex_make();
std::unique_ptr<Vertex> vertex_make_xyz(double x, double y, double z);
std::unique_ptr<Vertex> vertex_make_at(const Vec3& at);
std::unique_ptr<Vertex> vertex_make_at_with_uv(const Vec3& at, double u, double v);
std::unique_ptr<Vertex> vertex_make_xyz_uv(double x, double y, double z, double u, double v);
std::unique_ptr<Vertex> vertex_copy(const Vertex& p);
Vertex& vertex_set_uv(Vertex& p, double u, double v);
Vertex& vertex_scale_uv(Vertex& p, double su, double sv);
int vertex_equals(const Vertex& a, const Vertex& b);
int vertex_equals_within(const Vertex& a, const Vertex& b, double tolerance);
void vertex_add_triangle(Vertex& p, Triangle* t);
void vertex_clear_triangles(Vertex& p);
void vertex_update_normal(Vertex& p);

// Triangles and edges.
std::unique_ptr<Triangle> triangle_make(Vertex* p1, Vertex* p2, Vertex* p3);
std::unique_ptr<Triangle> triangle_copy(const Triangle& t);
Vec3 triangle_face_normal(const Triangle& t);
void triangle_update_normal(Triangle& t);
int triangle_is_degenerate(const Triangle& t);
Vec3 triangle_centre(const Triangle& t);
std::unique_ptr<Vertex> triangle_centre_vertex(const Triangle& t);
double triangle_depth_sum(const Triangle& t);
MeshEdge edge_make_empty();
MeshEdge edge_make(Vertex* start, Vertex* end);
Vertex* edge_start(const MeshEdge& l);
Vertex* edge_end(const MeshEdge& l);

// Meshes.
MeshRef mesh_make();
std::int32_t mesh_add_vertex(Mesh& o, std::unique_ptr<Vertex> p);
std::int32_t mesh_add_vertex_at(Mesh& o, double x, double y, double z);
std::int32_t mesh_add_vertex_with_uv(Mesh& o, double x, double y, double z, double u, double v);
// A triangle with a missing corner is not added.
std::int32_t mesh_add_triangle(Mesh& o, std::unique_ptr<Triangle> t);
std::int32_t mesh_add_triangle_of(Mesh& o, Vertex* p1, Vertex* p2, Vertex* p3);
// Corners by vertex array index; an index outside the array adds nothing.
Mesh& mesh_add_triangle_by_index(Mesh& o, std::int32_t i1, std::int32_t i2, std::int32_t i3);
Vertex* mesh_vertex(const Mesh& o, std::int32_t index);
Triangle* mesh_triangle(const Mesh& o, std::int32_t index);
void mesh_remove_vertex(Mesh& o, Vertex* p);
void mesh_remove_triangle(Mesh& o, Triangle* t);
void mesh_remove_vertex_at(Mesh& o, std::int32_t index);
void mesh_remove_triangle_at(Mesh& o, std::int32_t index);
Mesh& mesh_set_material(Mesh& o, MaterialRef material);
void mesh_shift(Mesh& o, const Vec3& by);
void mesh_rebuild(Mesh& o);
void mesh_update_normals(Mesh& o);
MeshRef mesh_copy(Mesh& o);
void mesh_split_edge(Mesh& o, const MeshEdge& edge);
void mesh_remove_degenerate_triangles(Mesh& o);
void mesh_merge_duplicate_vertices(Mesh& o);
void mesh_subdivide(Mesh& o);
void mesh_apply_transform(Mesh& o);
void mesh_tilt(Mesh& o, double amount);
void mesh_scale_uv(Mesh& o, double su, double sv);
void mesh_centre_on_origin(Mesh& o);
// Bounding box of the vertex positions (zero vectors for an empty mesh).
Vec3 mesh_min_corner(const Mesh& o);
Vec3 mesh_max_corner(const Mesh& o);
Vec3 mesh_centre(const Mesh& o);
Vec3 mesh_size(const Mesh& o);

}  // namespace korva
