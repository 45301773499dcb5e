#pragma once
// The fixed palettes of the builder words. The index ranges: 0..63 a base
// range, 64..95 the red scale, 96..127 the green scale and 128..255 the wide
// scale that carries the grey pictures. Each writes red, green and blue of
// every entry and leaves the filler bytes alone.
#include "graphics/palette.hpp"

namespace korva {

inline constexpr int kRedScaleBottom = 64, kRedScaleTop = 95;
inline constexpr int kGreenScaleBottom = 96, kGreenScaleTop = 127;
inline constexpr int kWideScaleBottom = 128, kWideScaleTop = 255;

void build_blue_scales_with_red_ramp(Palette& p);  // setpal1
void build_blue_ramp(Palette& p);                  // setpal2
void build_blue_scales(Palette& p);                // setpal3
void build_black_and_white(Palette& p);            // setbw

}  // namespace korva
