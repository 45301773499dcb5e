#pragma once
// The light map: 256 x 256 cells of diffuse and specular light computed from
// the scene's lights, looked up by a vertex's light indices (column lightX,
// row lightY), plus the sphere map.
#include <cstdint>
#include <vector>

#include "scene3d/material.hpp"

namespace korva {

struct SceneLight;

struct LightMap {
  std::vector<std::uint32_t> diffuseMap;  // cell = row * 256 + column
  std::vector<std::uint32_t> specularMap;
  std::vector<double> sphereMap;
  std::vector<SceneLight*> lights;  // the scene's, not owned
  std::int32_t lightCount = 0;
  std::uint32_t ambient = 0;
  std::int32_t cell = 0;
};

LightMap light_map_make(const SceneData& scene);
void light_map_build_sphere_map(LightMap& map);
void light_map_rebuild(LightMap& map);
// The unit normal a cell stands for: the inverse of the projection's light
// indices 127 n.x + 127 and 127 n.y + 127, facing the viewer (z >= 0).
struct Vec3;
Vec3 light_map_cell_normal(std::int32_t row, std::int32_t column);

}  // namespace korva
