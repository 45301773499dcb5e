/*
 * Precomputes lighting per surface direction, so that shading a vertex needs only a table lookup.
 * light_map_make copies the scene's light pointers and ambient colour, fills the sphere map once
 * and then calls light_map_rebuild, which sums all lights for each cell's normal. A changed light
 * shows only after another rebuild. The lights are read through the copied pointers, so they must
 * outlive any later rebuild, and a light added to the scene afterwards is not in the map's list.
 */
#include "scene3d/light_map.hpp"

#include <algorithm>
#include <cmath>

#include "scene3d/camera.hpp"
#include "scene3d/colour.hpp"
#include "scene3d/dos_int.hpp"
#include "scene3d/vec3.hpp"

namespace korva {

namespace {
constexpr std::size_t kCells = 65536;
}

LightMap light_map_make(const SceneData& scene) {
  LightMap map;
  map.diffuseMap.assign(kCells, 0u);
  map.specularMap.assign(kCells, 0u);
  map.sphereMap.assign(kCells, 0.0);
  map.lights = scene.lights;
  map.lightCount = static_cast<std::int32_t>(map.lights.size());
  map.ambient = scene.ambient;
  light_map_build_sphere_map(map);
  light_map_rebuild(map);
  return map;
}

void light_map_build_sphere_map(LightMap& map) {
  map.sphereMap.assign(kCells, 0.0);
  for (int y = -128; y < 128; ++y) {
    for (int x = -128; x < 128; ++x) {
      double fx = x / 128.0, fy = y / 128.0;
      // A cone: 1 at cell (128, 128), 0.5 at 64 cells from it, and 0 from 128 cells outwards,
      // where the corners would otherwise go negative.
      double value = 1 - std::sqrt(fx * fx + fy * fy);
      map.sphereMap[static_cast<std::size_t>((y + 128) * 256 + (x + 128))] = value < 0 ? 0 : value;
    }
  }
}

Vec3 light_map_cell_normal(std::int32_t row, std::int32_t column) {
  double nx = (column - 127) / 127.0;
  double ny = (row - 127) / 127.0;
  double rest = 1 - nx * nx - ny * ny;
  // Cells outside the unit circle have no real z. They get 0 and are normalized back to the rim.
  Vec3 n = vec_make_xyz(nx, ny, rest > 0 ? std::sqrt(rest) : 0);
  return vec_normalize(n);
}

void light_map_rebuild(LightMap& map) {
  map.diffuseMap.resize(kCells, 0u);
  map.specularMap.resize(kCells, 0u);
  for (std::int32_t row = 0; row < 256; ++row) {
    for (std::int32_t column = 0; column < 256; ++column) {
      map.cell = row * 256 + column;
      std::int64_t dr = colour_red(map.ambient);
      std::int64_t dg = colour_green(map.ambient);
      std::int64_t db = colour_blue(map.ambient);
      std::int64_t sr = 0, sg = 0, sb = 0;
      Vec3 normal = light_map_cell_normal(row, column);
      for (SceneLight* light : map.lights) {
        if (!light || !light->direction) continue;
        vec_normalize(*light->direction);
        // The exponent below is 1 / sharp, so smaller values give tighter highlights: 4096 gives
        // exponent 1 and 1024 gives 4. The floor of 0.01 avoids a division by zero and caps the
        // exponent at 100.
        double sharp = std::max(light->sharpness / 4096.0, 0.01);
        // A cell turned away from the light has a negative dot product; the clamp to 0 stops it
        // from darkening the others' sum.
        std::int32_t intensity = std::max(scene::dos_int(scene_dot(normal, *light->direction) * 255), 0);
        dr += (colour_red(light->diffuse) * intensity) >> 8;
        dg += (colour_green(light->diffuse) * intensity) >> 8;
        db += (colour_blue(light->diffuse) * intensity) >> 8;
        double highlight = std::pow(intensity / 255.0, 1 / sharp) * (light->strength / 255.0);
        sr += scene::dos_int(highlight * colour_red(light->specular));
        sg += scene::dos_int(highlight * colour_green(light->specular));
        sb += scene::dos_int(highlight * colour_blue(light->specular));
      }
      auto clamp = [](std::int64_t c) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, 0, 255)); };
      map.diffuseMap[static_cast<std::size_t>(map.cell)] = colour_clamped(clamp(dr), clamp(dg), clamp(db));
      map.specularMap[static_cast<std::size_t>(map.cell)] = colour_clamped(clamp(sr), clamp(sg), clamp(sb));
    }
  }
}

}  // namespace korva
