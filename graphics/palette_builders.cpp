/*
 * Fills palettes by index, a base range below kRedScaleBottom and the scales above it, through
 * `put`, which leaves the filler byte alone. Components may pass 63, as they are cut to 6 bits
 * only when shown. Apart from the blue ramp, the builders leave entries past kWideScaleTop as they
 * were.
 */
#include "graphics/palette_builders.hpp"

#include <cstdint>

namespace korva {

namespace {

void put(Palette& p, int i, int r, int g, int b) {
  PaletteEntry& e = p[static_cast<std::size_t>(i)];
  e.r = static_cast<std::uint8_t>(r);
  e.g = static_cast<std::uint8_t>(g);
  e.b = static_cast<std::uint8_t>(b);
}

// Position within the scale an index belongs to (the base range has none).
int scale_position(int i) {
  // The highest scale is tested first, since its indexes pass the lower tests too.
  if (i >= kWideScaleBottom) return i - kWideScaleBottom;
  if (i >= kGreenScaleBottom) return i - kGreenScaleBottom;
  return i - kRedScaleBottom;
}

// The blue that rises slowly along every scale: 3, 4, 4, 4, 5 ...
int slow_blue(int i) { return 3 + (scale_position(i) + 2) / 3; }

}  // namespace

void build_blue_scales_with_red_ramp(Palette& p) {
  for (int i = 0; i < kRedScaleBottom; ++i) put(p, i, 3, 2, i);
  for (int i = kRedScaleBottom; i <= kRedScaleTop; ++i) put(p, i, 0, i, slow_blue(i));
  for (int i = kGreenScaleBottom; i <= kWideScaleTop; ++i) put(p, i, 0, 2, slow_blue(i));
}

void build_blue_ramp(Palette& p) {
  // Blue climbs to 250 at index 25 and drops to 26 at the next; index 7 stores 70, shown as 6.
  for (int i = 0; i <= 255; ++i) put(p, i, 0, 0, i <= 25 ? 10 * i : i);
}

void build_blue_scales(Palette& p) {
  for (int i = 0; i < kRedScaleBottom; ++i) put(p, i, 3, 2, 7);
  for (int i = kRedScaleBottom; i <= kWideScaleTop; ++i) put(p, i, 0, 2, slow_blue(i));
}

void build_black_and_white(Palette& p) {
  for (int i = 0; i < kRedScaleBottom; ++i) put(p, i, 255, 255, 255);
  for (int i = kRedScaleBottom; i <= kWideScaleTop; ++i) {
    const int n = scale_position(i);
    const int v = n <= 12 ? 0 : n <= 25 ? 1 : 255;
    put(p, i, v, v, v);
  }
}

}  // namespace korva
