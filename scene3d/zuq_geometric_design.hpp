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

#include "scene3d/zuq_mesh.hpp"

namespace korva {

extern double zuq_geometric_design_pi;
extern double zuq_geometric_design_degreesToRadians;

using zuq_value_matrix = std::vector<std::vector<double>>;

void zuq_geometric_design_initvars();
zuq_object_ref zuq_geometric_design_TUBE(std::int32_t count, std::span<const zuq_path> path, double radius,
                                         std::int32_t segments, std::int32_t closed);
zuq_object_ref zuq_geometric_design_SPIRAL(double p0, double p1, double p2, double p3, double p4, double p5,
                                           std::int32_t n, std::int32_t segments);
zuq_object_ref zuq_geometric_design_TORUSKNOT(double p0, double p1, double p2, double p3, double p4, double p5,
                                              std::int32_t n, std::int32_t segments);
zuq_object_ref zuq_geometric_design_ROTATIONOBJECT(std::int32_t count, std::span<const zuq_path> profile,
                                                   std::int32_t segments);
zuq_object_ref zuq_geometric_design_SPHERE(double radius, std::int32_t n);
zuq_object_ref zuq_geometric_design_CYLINDER(double height, double radius, std::int32_t segments);
zuq_object_ref zuq_geometric_design_CONE(double height, double radius, std::int32_t segments);
zuq_object_ref zuq_geometric_design_BOX__3f(double width, double height, double depth);
zuq_object_ref zuq_geometric_design_BOX__1p(const zuq_path& size);
zuq_object_ref zuq_geometric_design_BOX__1f(double size);
zuq_object_ref zuq_geometric_design_HEIGHTFIELD__1m(std::int32_t rows, std::int32_t cols, const zuq_value_matrix& values,
                                                    double scale, std::int32_t twoSided);
// None without a texture.
zuq_object_ref zuq_geometric_design_HEIGHTFIELD__1v(const zuq_visual* texture, double scale, std::int32_t twoSided);
zuq_object_ref zuq_geometric_design_FIELD3D(std::int32_t n, float scale);

}  // namespace korva
