// Boxes and height fields.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "scene3d/dos_int.hpp"
#include "scene3d/shapes.hpp"

namespace korva {

namespace {
// dos_int makes the half size whole and llabs drops its sign, so a negative size still gives an
// ordinary box.
double half_extent(double size) { return static_cast<double>(std::llabs(scene::dos_int(size * 0.5))); }

double ratio(double a, double b) { return b != 0 ? a / b : 0.0; }
}  // namespace

MeshRef shape_box(double width, double height, double depth) {
  // One row per face, one mask per axis: bit m tells whether corner m lies on the plus side. In
  // {10, 3, 0} corners 1 and 3 get +hx, corners 0 and 1 get +hy and none gets +hz, so this is the
  // face at z = -hz.
  static constexpr int kMasks[6][3] = {{10, 3, 0}, {10, 15, 3}, {15, 3, 10}, {10, 0, 12}, {0, 3, 5}, {5, 3, 15}};
  static constexpr double kUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const double hx = half_extent(width), hy = half_extent(height), hz = half_extent(depth);
  MeshRef mesh = mesh_make();
  for (int f = 0; f < 6; ++f) {
    for (int m = 0; m < 4; ++m) {
      const int bit = 1 << m;
      mesh_add_vertex_with_uv(*mesh, (kMasks[f][0] & bit) ? hx : -hx, (kMasks[f][1] & bit) ? hy : -hy,
                              (kMasks[f][2] & bit) ? hz : -hz, kUV[m][0], kUV[m][1]);
    }
    // Each face owns vertices 4f to 4f + 3 and shares none, so it keeps its own texture
    // coordinates; the numbering counts on the mesh starting empty.
    mesh_add_triangle_by_index(*mesh, 4 * f, 4 * f + 2, 4 * f + 3);
    mesh_add_triangle_by_index(*mesh, 4 * f, 4 * f + 3, 4 * f + 1);
  }
  return mesh;
}

MeshRef shape_box_of_size(const Vec3& size) { return shape_box(size.x, size.y, size.z); }

MeshRef shape_cube(double size) { return shape_box(size, size, size); }

// Rows run along x and columns along y, both spread over -1 to 1, and the scaled value becomes z.
// A single row or column gives vertices but no triangles.
MeshRef shape_height_field(std::int32_t rows, std::int32_t cols, const ValueGrid& values, double scale,
                           std::int32_t twoSided) {
  MeshRef mesh = mesh_make();
  if (rows <= 0 || cols <= 0) return mesh;
  // Cells the matrix does not have read as 0.
  auto value = [&](std::int32_t j, std::int32_t k) {
    if (static_cast<std::size_t>(j) >= values.size()) return 0.0;
    const auto& row = values[static_cast<std::size_t>(j)];
    return static_cast<std::size_t>(k) < row.size() ? row[static_cast<std::size_t>(k)] : 0.0;
  };
  const int sides = twoSided == 1 ? 2 : 1;
  for (int side = 0; side < sides; ++side) {
    for (std::int32_t j = 0; j < rows; ++j) {
      for (std::int32_t k = 0; k < cols; ++k) {
        // The second side runs u backwards: with 5 rows the first goes from 0 to 1, the second
        // from 1 to 0.2.
        double u = side == 0 ? ratio(j, rows - 1) : static_cast<double>(rows - j) / rows;
        mesh_add_vertex_with_uv(*mesh, 2 * ratio(j, rows - 1) - 1, 2 * ratio(k, cols - 1) - 1, scale * value(j, k), u,
                                ratio(k, cols - 1));
      }
    }
  }
  // Start of the second copy of the grid, whose triangles wind the opposite way.
  const std::int32_t back = rows * cols;
  for (std::int32_t j = 0; j + 1 < rows; ++j) {
    for (std::int32_t k = 0; k + 1 < cols; ++k) {
      // With 4 columns, cell j = 1, k = 2 has a = 6 and b = 10, giving triangles 6, 7, 10 and 7,
      // 11, 10.
      std::int32_t a = j * cols + k, b = (j + 1) * cols + k;
      mesh_add_triangle_by_index(*mesh, a, a + 1, b);
      mesh_add_triangle_by_index(*mesh, a + 1, b + 1, b);
      if (twoSided == 1) {
        mesh_add_triangle_by_index(*mesh, back + a, back + b, back + a + 1);
        mesh_add_triangle_by_index(*mesh, back + a + 1, back + b, back + b + 1);
      }
    }
  }
  return mesh;
}

MeshRef shape_height_field_of_texture(const Texture* texture, double scale, std::int32_t twoSided) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
  const std::int32_t w = texture->width, h = texture->height;
  ValueGrid values(static_cast<std::size_t>(w), std::vector<double>(static_cast<std::size_t>(h), 0.0));
  for (std::int32_t x = 0; x < w; ++x) {
    for (std::int32_t y = 0; y < h; ++y) {
      std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      if (at >= texture->pixels.size()) continue;
      auto pixel = static_cast<std::int32_t>(texture->pixels[at]);
      // The factor is 1 / 127: pixel 0 gives -1, 127 gives 0 and 254 gives 1. Pixels missing from
      // the array stay at 0.
      values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
          (static_cast<double>(pixel) - 127) * 0.007874015748031496;
    }
  }
  return shape_height_field(w, h, values, scale, twoSided);
}

// Samples a fixed formula and builds both sides. With n = 4 the samples lie at -1, -0.5, 0 and
// 0.5; x = y = 0 gives -0.2.
MeshRef shape_function_field(std::int32_t n, float scale) {
  if (n <= 0) return mesh_make();
  ValueGrid values(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
  for (std::int32_t i = 0; i < n; ++i) {
    double x = 2.0 * i / n - 1;
    for (std::int32_t j = 0; j < n; ++j) {
      double y = 2.0 * j / n - 1;
      values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          0.25 * std::sin(10 * x * y) - 0.2 + y * x * x * x - x * y * y * y;
    }
  }
  return shape_height_field(n, n, values, scale, 1);
}

}  // namespace korva
