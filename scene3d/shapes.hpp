#pragma once
// The shape factory: tubes swept along a path (and spirals and torus knots
// made as tubes), surfaces of revolution (sphere, cylinder, cone), boxes and
// height fields. Every builder returns a new mesh whose vertices carry
// texture coordinates. Inputs too small to shape anything (no path points,
// no segments, no rows) give an empty mesh; a single point, row or column
// takes 0 for the coordinate that would divide by zero.
#include <cstdint>
#include <span>
#include <vector>

#include "scene3d/mesh.hpp"

namespace korva {

extern double shape_pi;
extern double shape_radians_per_degree;

using ValueGrid = std::vector<std::vector<double>>;

void shape_reset();
MeshRef shape_tube(std::int32_t count, std::span<const Vec3> path, double radius, std::int32_t segments,
                   std::int32_t closed);
MeshRef shape_spiral(double p0, double p1, double p2, double p3, double p4, double p5, std::int32_t n,
                     std::int32_t segments);
MeshRef shape_torus_knot(double p0, double p1, double p2, double p3, double p4, double p5, std::int32_t n,
                         std::int32_t segments);
MeshRef shape_revolution(std::int32_t count, std::span<const Vec3> profile, std::int32_t segments);
MeshRef shape_sphere(double radius, std::int32_t n);
MeshRef shape_cylinder(double height, double radius, std::int32_t segments);
MeshRef shape_cone(double height, double radius, std::int32_t segments);
MeshRef shape_box(double width, double height, double depth);
MeshRef shape_box_of_size(const Vec3& size);
MeshRef shape_cube(double size);
MeshRef shape_height_field(std::int32_t rows, std::int32_t cols, const ValueGrid& values, double scale,
                           std::int32_t twoSided);
// None without a texture.
MeshRef shape_height_field_of_texture(const Texture* texture, double scale, std::int32_t twoSided);
MeshRef shape_function_field(std::int32_t n, float scale);

}  // namespace korva
