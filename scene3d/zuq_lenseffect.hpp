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

#include "scene3d/zuq_mesh.hpp"
#include "scene3d/zuq_visualdata.hpp"

namespace korva {

using zuq_colour_table = std::array<std::uint32_t, 256>;
using zuq_alpha_table = std::array<std::int32_t, 256>;  // 256 = full strength
using zuq_ray_profile = std::array<std::int32_t, 1024>;

struct zuq_LensEffect {
  zuq_scene* scene = nullptr;
  zuq_target* target = nullptr;        // the scene's drawing target
  zuq_object_ref source;               // its first vertex marks the flare
  std::int32_t count = 0;
  std::int32_t occlusionTest = 1;      // 1: look at the depth buffer first
  std::vector<std::unique_ptr<zuq_visual>> textures;  // owned
  std::vector<double> positions;
};

std::unique_ptr<zuq_LensEffect> zuq_LensEffect_make__1p(zuq_scene* scene);
std::unique_ptr<zuq_LensEffect> zuq_LensEffect_make__3p(const void* unused, zuq_scene* scene, std::int32_t test);
zuq_LensEffect& zuq_LensEffect_clear__it(zuq_LensEffect& f);
void zuq_LensEffect_addLensEffect__it(zuq_LensEffect& f, std::unique_ptr<zuq_visual> texture, double position);
void zuq_LensEffect_setPos__it(zuq_LensEffect& f, const zuq_path& position);
// 1 when the flare is to be shown with its components, else 0.
int zuq_LensEffect_apply__it(zuq_LensEffect& f);
void zuq_LensEffect_addGlow__it(zuq_LensEffect& f, std::int32_t size, std::uint32_t colour);
void zuq_LensEffect_addStrike__it(zuq_LensEffect& f, std::int32_t width, std::int32_t height, std::uint32_t colour);
void zuq_LensEffect_addRing__it(zuq_LensEffect& f, std::int32_t size, std::uint32_t colour);
void zuq_LensEffect_addRays__it(zuq_LensEffect& f, std::int32_t size, std::int32_t count, std::int32_t width,
                                std::uint32_t colour);
void zuq_LensEffect_addSecs__it(zuq_LensEffect& f, std::int32_t n, std::int32_t base, std::int32_t spread,
                                std::int32_t c, std::int32_t d);
void zuq_LensEffect_preset1__it(zuq_LensEffect& f);
void zuq_LensEffect_preset2__it(zuq_LensEffect& f);
void zuq_LensEffect_preset3__it(zuq_LensEffect& f);

// Textures (none while the texture constructor makes none).
std::unique_ptr<zuq_visual> zuq_LensEffect_createGlow(std::int32_t width, std::int32_t height, std::uint32_t colour,
                                                      std::int32_t alpha);
std::unique_ptr<zuq_visual> zuq_LensEffect_createRing(std::int32_t size, std::uint32_t colour);
std::unique_ptr<zuq_visual> zuq_LensEffect_createRays(std::int32_t size, std::int32_t count, std::int32_t width,
                                                      std::uint32_t colour);
std::unique_ptr<zuq_visual> zuq_LensEffect_createSec(std::int32_t base, std::int32_t spread, std::int32_t c,
                                                     std::int32_t d);
std::unique_ptr<zuq_visual> zuq_LensEffect_createRadialVisual(std::int32_t width, std::int32_t height,
                                                              const zuq_colour_table& colours,
                                                              const zuq_alpha_table& alphas);
// The fill steps on a texture someone else made.
void zuq_LensEffect_paintRadial(zuq_visual& texture, const zuq_colour_table& palette);
void zuq_LensEffect_paintRays(zuq_visual& texture, const zuq_ray_profile& profile, std::uint32_t colour);
zuq_ray_profile zuq_LensEffect_rayProfile(std::int32_t count, std::int32_t width);

// Tables.
zuq_colour_table zuq_LensEffect_getPalette(const zuq_colour_table& colours, const zuq_alpha_table& alphas);
zuq_colour_table zuq_LensEffect_getTonationPalette(std::uint32_t colour1, std::uint32_t colour2);
zuq_colour_table zuq_LensEffect_getGlowPalette(std::uint32_t colour);
zuq_alpha_table zuq_LensEffect_getConstantAlpha(std::int32_t a);
zuq_alpha_table zuq_LensEffect_getLinearAlpha();
zuq_alpha_table zuq_LensEffect_getRingAlpha(std::int32_t w);
zuq_alpha_table zuq_LensEffect_getSecAlpha();
// The fixed 40-entry ring alpha of rings and presets.
zuq_alpha_table zuq_LensEffect_fixedRingAlpha();
// The secondary-flare alpha for a profile width wd (0..255).
zuq_alpha_table zuq_LensEffect_secAlphaOfWidth(std::int32_t wd);

}  // namespace korva
