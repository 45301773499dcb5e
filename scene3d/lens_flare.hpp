#pragma once
// Lens flares: a list of components (glows, strikes, rings, ray bursts and
// secondary flares), each a texture with a position along the flare axis,
// anchored at the first vertex of a small source mesh; procedural tables for
// their textures, three presets, and the visibility and occlusion test of
// the source point. The library draws nothing itself.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "scene3d/material.hpp"
#include "scene3d/mesh.hpp"

namespace korva {

using ColourTable = std::array<std::uint32_t, 256>;
using AlphaTable = std::array<std::int32_t, 256>;  // 256 = full strength
using RayProfile = std::array<std::int32_t, 1024>;

struct LensFlare {
  SceneData* scene = nullptr;
  RenderTarget* target = nullptr;  // the scene's drawing target
  MeshRef source;                  // its first vertex marks the flare
  std::int32_t count = 0;
  std::int32_t occlusionTest = 1;                  // 1: look at the depth buffer first
  std::vector<std::unique_ptr<Texture>> textures;  // owned
  std::vector<double> positions;
};

std::unique_ptr<LensFlare> flare_make(SceneData* scene);
std::unique_ptr<LensFlare> flare_make_with_test(const void* unused, SceneData* scene, std::int32_t test);
LensFlare& flare_clear(LensFlare& f);
void flare_add_component(LensFlare& f, std::unique_ptr<Texture> texture, double position);
void flare_set_position(LensFlare& f, const Vec3& position);
// 1 when the flare is to be shown with its components, else 0.
int flare_is_shown(LensFlare& f);
void flare_add_glow(LensFlare& f, std::int32_t size, std::uint32_t colour);
void flare_add_strike(LensFlare& f, std::int32_t width, std::int32_t height, std::uint32_t colour);
void flare_add_ring(LensFlare& f, std::int32_t size, std::uint32_t colour);
void flare_add_rays(LensFlare& f, std::int32_t size, std::int32_t count, std::int32_t width, std::uint32_t colour);
void flare_add_secondaries(LensFlare& f, std::int32_t n, std::int32_t base, std::int32_t spread, std::int32_t c,
                           std::int32_t d);
void flare_preset1(LensFlare& f);
void flare_preset2(LensFlare& f);
void flare_preset3(LensFlare& f);

// Textures (none while the texture constructor makes none).
std::unique_ptr<Texture> flare_create_glow(std::int32_t width, std::int32_t height, std::uint32_t colour,
                                           std::int32_t alpha);
std::unique_ptr<Texture> flare_create_ring(std::int32_t size, std::uint32_t colour);
std::unique_ptr<Texture> flare_create_rays(std::int32_t size, std::int32_t count, std::int32_t width,
                                           std::uint32_t colour);
std::unique_ptr<Texture> flare_create_secondary(std::int32_t base, std::int32_t spread, std::int32_t c, std::int32_t d);
std::unique_ptr<Texture> flare_create_radial_texture(std::int32_t width, std::int32_t height,
                                                     const ColourTable& colours, const AlphaTable& alphas);
// The fill steps on a texture someone else made.
void flare_paint_radial(Texture& texture, const ColourTable& palette);
void flare_paint_rays(Texture& texture, const RayProfile& profile, std::uint32_t colour);
RayProfile flare_ray_profile(std::int32_t count, std::int32_t width);

// Tables.
ColourTable flare_palette(const ColourTable& colours, const AlphaTable& alphas);
ColourTable flare_two_colour_palette(std::uint32_t colour1, std::uint32_t colour2);
ColourTable flare_glow_palette(std::uint32_t colour);
AlphaTable flare_constant_alpha(std::int32_t a);
AlphaTable flare_linear_alpha();
AlphaTable flare_ring_alpha(std::int32_t w);
AlphaTable flare_secondary_alpha();
// The fixed 40-entry ring alpha of rings and presets.
AlphaTable flare_fixed_ring_alpha();
// The secondary-flare alpha for a profile width wd (0..255).
AlphaTable flare_secondary_alpha_of_width(std::int32_t wd);

}  // namespace korva
