#pragma once
// The light map: 256 x 256 cells of diffuse and specular light computed from
// the scene's lights, looked up by a vertex's light indices (column lightX,
// row lightY), plus the sphere map.
#include <cstdint>
#include <vector>

#include "scene3d/zuq_visualdata.hpp"

namespace korva {

struct zuq_tonationsource;

struct zuq_spectrum {
  std::vector<std::uint32_t> diffuseMap;   // cell = row * 256 + column
  std::vector<std::uint32_t> specularMap;
  std::vector<double> sphereMap;
  std::vector<zuq_tonationsource*> lights;  // the scene's, not owned
  std::int32_t lightCount = 0;
  std::uint32_t ambient = 0;
  std::int32_t cell = 0;
};

zuq_spectrum zuq_spectrum_make(const zuq_scene& scene);
void zuq_spectrum_buildSphereMap__it(zuq_spectrum& map);
void zuq_spectrum_rebuildSpectrum__it(zuq_spectrum& map);
// The unit normal a cell stands for: the inverse of the projection's light
// indices 127 n.x + 127 and 127 n.y + 127, facing the viewer (z >= 0).
struct zuq_path;
zuq_path zuq_spectrum_cellNormal(std::int32_t row, std::int32_t column);

}  // namespace korva
