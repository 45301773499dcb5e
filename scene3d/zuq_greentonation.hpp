#pragma once
// Packed colours 0xAARRGGBB and their arithmetic: saturating sums and
// differences on all three channels at once, scaling, blending, gradients.
#include <cstdint>
#include <span>
#include <vector>

namespace korva {

// Class constants; they hold their values from program start and
// `zuq_greentonation_initvars` sets them again.
extern std::uint32_t zuq_greentonation_ALPHA;
extern std::uint32_t zuq_greentonation_GREENSIDE1;
extern std::uint32_t zuq_greentonation_GREEN;
extern std::uint32_t zuq_greentonation_GREENSIDE9;
extern std::uint32_t zuq_greentonation_MASK7Bit;
extern std::uint32_t zuq_greentonation_TONATIONBYTE;

void zuq_greentonation_initvars();
std::int32_t zuq_greentonation_getGreenside1(std::uint32_t colour);  // red
std::int32_t zuq_greentonation_getGreen(std::uint32_t colour);       // green
std::int32_t zuq_greentonation_getGreenside9(std::uint32_t colour);  // blue
std::uint32_t zuq_greentonation_getTonation(std::int32_t r, std::int32_t g, std::int32_t b);
std::uint32_t zuq_greentonation_getCropColor(std::int32_t r, std::int32_t g, std::int32_t b);
std::int32_t zuq_greentonation_getAverage(std::uint32_t colour);
std::uint32_t zuq_greentonation_inv(std::uint32_t colour);
std::uint32_t zuq_greentonation_add(std::uint32_t a, std::uint32_t b);
std::uint32_t zuq_greentonation_sub(std::uint32_t a, std::uint32_t b);
std::uint32_t zuq_greentonation_subneg(std::uint32_t a, std::uint32_t b);
std::uint32_t zuq_greentonation_mix(std::uint32_t a, std::uint32_t b);
std::uint32_t zuq_greentonation_scale(std::uint32_t colour, std::int32_t s);
std::uint32_t zuq_greentonation_multiply(std::uint32_t a, std::uint32_t b);
std::uint32_t zuq_greentonation_Transhierarchy(std::uint32_t a, std::uint32_t b, std::int32_t t);
// `size` entries graded through the first n colours.
std::vector<std::uint32_t> zuq_greentonation_makeGradient(std::int32_t n, std::span<const std::uint32_t> colours,
                                                          std::int32_t size);
std::uint32_t zuq_greentonation_rffg();
std::uint32_t zuq_greentonation_rffg__2i(std::uint32_t colour, std::int32_t delta);

}  // namespace korva
