/*
 * Precomputes lighting so that shading a vertex becomes a table lookup. Creation copies the
 * ambient colour and the light pointers from the scene, then fills the sphere map and the light
 * tables. Each light cell is turned into a normal, lit by the lights in turn, clamped and packed.
 * The tables are not refreshed by themselves: after a light changes,
 * zuq_spectrum_rebuildSpectrum__it has to run again, and the lights must still exist then.
 */
#include "scene3d/zuq_spectrum.hpp"

#include <algorithm>
#include <cmath>

#include "scene3d/dos_int.hpp"
#include "scene3d/zuq_greentonation.hpp"
#include "scene3d/zuq_path.hpp"
#include "scene3d/zuq_viewer.hpp"

namespace korva {

namespace {
constexpr std::size_t kCells = 65536;
}

zuq_spectrum zuq_spectrum_make(const zuq_scene& scene) {
  zuq_spectrum map;
  map.diffuseMap.assign(kCells, 0u);
  map.specularMap.assign(kCells, 0u);
  map.sphereMap.assign(kCells, 0.0);
  map.lights = scene.lights;
  map.lightCount = static_cast<std::int32_t>(map.lights.size());
  map.ambient = scene.ambient;
  // The rebuild reads lights and ambient from the map, so both must be set by now.
  zuq_spectrum_buildSphereMap__it(map);
  zuq_spectrum_rebuildSpectrum__it(map);
  return map;
}

void zuq_spectrum_buildSphereMap__it(zuq_spectrum& map) {
  map.sphereMap.assign(kCells, 0.0);
  for (int y = -128; y < 128; ++y) {
    for (int x = -128; x < 128; ++x) {
      double fx = x / 128.0, fy = y / 128.0;
      // Falls linearly from 1 at the centre to 0 at radius 128: x = 64, y = 0 gives 0.5, and the
      // corner's -0.41 is stored as 0.
      double value = 1 - std::sqrt(fx * fx + fy * fy);
      map.sphereMap[static_cast<std::size_t>((y + 128) * 256 + (x + 128))] = value < 0 ? 0 : value;
    }
  }
}

zuq_path zuq_spectrum_cellNormal(std::int32_t row, std::int32_t column) {
  double nx = (column - 127) / 127.0;
  double ny = (row - 127) / 127.0;
  // Cells outside the unit disc get z = 0 and are scaled back to the rim: row 127, column 255
  // starts at x = 128/127 and ends as (1,0,0).
  double rest = 1 - nx * nx - ny * ny;
  zuq_path n = zuq_path_make__3f(nx, ny, rest > 0 ? std::sqrt(rest) : 0);
  return zuq_path_erect__it(n);
}

void zuq_spectrum_rebuildSpectrum__it(zuq_spectrum& map) {
  map.diffuseMap.resize(kCells, 0u);
  map.specularMap.resize(kCells, 0u);
  for (std::int32_t row = 0; row < 256; ++row) {
    for (std::int32_t column = 0; column < 256; ++column) {
      map.cell = row * 256 + column;
      std::int64_t dr = zuq_greentonation_getGreenside1(map.ambient);
      std::int64_t dg = zuq_greentonation_getGreen(map.ambient);
      std::int64_t db = zuq_greentonation_getGreenside9(map.ambient);
      std::int64_t sr = 0, sg = 0, sb = 0;
      zuq_path normal = zuq_spectrum_cellNormal(row, column);
      for (zuq_tonationsource* light : map.lights) {
        if (!light || !light->direction) continue;
        // Normalises the scene's own light in place; a longer direction would push intensity past
        // 255.
        zuq_path_erect__it(*light->direction);
        // The floor of 0.01 prevents a division by zero and caps the exponent at 100. A sharpness
        // of 1024 gives 0.25, hence exponent 4.
        double sharp = std::max(light->sharpness / 4096.0, 0.01);
        // Cells facing away from the light have a negative product and get 0.
        std::int32_t intensity = std::max(scene::dos_int(scene_dot(normal, *light->direction) * 255), 0);
        // The shift divides by 256, so full colour at full intensity adds 254: 255 * 255 >> 8.
        dr += (zuq_greentonation_getGreenside1(light->diffuse) * intensity) >> 8;
        dg += (zuq_greentonation_getGreen(light->diffuse) * intensity) >> 8;
        db += (zuq_greentonation_getGreenside9(light->diffuse) * intensity) >> 8;
        double highlight = std::pow(intensity / 255.0, 1 / sharp) * (light->strength / 255.0);
        sr += scene::dos_int(highlight * zuq_greentonation_getGreenside1(light->specular));
        sg += scene::dos_int(highlight * zuq_greentonation_getGreen(light->specular));
        sb += scene::dos_int(highlight * zuq_greentonation_getGreenside9(light->specular));
      }
      // Clamped only after the lights are summed, so 200 + 100 is stored as 255 and does not spill
      // into another channel.
      auto clamp = [](std::int64_t c) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, 0, 255)); };
      map.diffuseMap[static_cast<std::size_t>(map.cell)] = zuq_greentonation_getCropColor(clamp(dr), clamp(dg), clamp(db));
      map.specularMap[static_cast<std::size_t>(map.cell)] = zuq_greentonation_getCropColor(clamp(sr), clamp(sg), clamp(sb));
    }
  }
}

}  // namespace korva
