#pragma once
// Packed colours 0xAARRGGBB and their arithmetic: saturating sums and
// differences on all three channels at once, scaling, blending, gradients.
#include <cstdint>
#include <span>
#include <vector>

namespace korva {

// Class constants; they hold their values from program start and
// `colour_reset` sets them again.
extern std::uint32_t colour_alpha_mask;
extern std::uint32_t colour_red_mask;
extern std::uint32_t colour_green_mask;
extern std::uint32_t colour_blue_mask;
extern std::uint32_t colour_mask_7bit;
extern std::uint32_t colour_rgb_mask;

void colour_reset();
std::int32_t colour_red(std::uint32_t colour);    // red
std::int32_t colour_green(std::uint32_t colour);  // green
std::int32_t colour_blue(std::uint32_t colour);   // blue
std::uint32_t colour_from_rgb(std::int32_t r, std::int32_t g, std::int32_t b);
std::uint32_t colour_clamped(std::int32_t r, std::int32_t g, std::int32_t b);
std::int32_t colour_average(std::uint32_t colour);
std::uint32_t colour_invert(std::uint32_t colour);
std::uint32_t colour_add(std::uint32_t a, std::uint32_t b);
std::uint32_t colour_sub(std::uint32_t a, std::uint32_t b);
std::uint32_t colour_difference(std::uint32_t a, std::uint32_t b);
std::uint32_t colour_mix(std::uint32_t a, std::uint32_t b);
std::uint32_t colour_scale(std::uint32_t colour, std::int32_t s);
std::uint32_t colour_multiply(std::uint32_t a, std::uint32_t b);
std::uint32_t colour_blend_transparent(std::uint32_t a, std::uint32_t b, std::int32_t t);
// `size` entries graded through the first n colours.
std::vector<std::uint32_t> colour_gradient(std::int32_t n, std::span<const std::uint32_t> colours, std::int32_t size);
std::uint32_t colour_random();
std::uint32_t colour_random_near(std::uint32_t colour, std::int32_t delta);

}  // namespace korva
