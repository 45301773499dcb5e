// Colour and alpha tables of the lens flares and the textures painted from
// them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "scene3d/colour.hpp"
#include "scene3d/dos_int.hpp"
#include "scene3d/lens_flare.hpp"

namespace korva {

namespace {
// The value is shifted without a mask, so it has to be 0..255 already; anything larger would spill
// into the channel above.
std::uint32_t channel_bits(std::int64_t v, int shift) { return static_cast<std::uint32_t>(v) << shift; }

// The profiles are half sines across their entries: the phase of entry k of
// a w-entry profile is k (1..w), so the profile rises from its first entry
// and falls back to 0 at its last.
std::int32_t half_sine(std::int32_t k, std::int32_t w) {
  // The constant turns degrees into radians, so the profile peaks near 64, a quarter of the full
  // strength 256, halfway through. The callers' loops start at k = 1 and stop at w, so a width of
  // 0 never reaches this division.
  return scene::dos_int(64 * std::sin(k * 180.0 / w * 0.01745327777777778));
}
}  // namespace

// Scales each colour channel by alpha / 256 and makes every entry opaque: a channel of 200 at
// alpha 64 gives 200 * 64 >> 8 = 50. Alphas must stay within 0..256 for the channels to fit in
// their eight bits.
ColourTable flare_palette(const ColourTable& colours, const AlphaTable& alphas) {
  ColourTable out{};
  for (std::size_t n = 0; n < 256; ++n) {
    std::int64_t a = alphas[n];
    std::uint32_t c = colours[n];
    out[n] = colour_alpha_mask | channel_bits((a * colour_red(c)) >> 8, 16) |
             channel_bits((a * colour_green(c)) >> 8, 8) | channel_bits((a * colour_blue(c)) >> 8, 0);
  }
  return out;
}

ColourTable flare_two_colour_palette(std::uint32_t colour1, std::uint32_t colour2) {
  ColourTable out{};
  // Moves from x1 towards x2 in steps of 1/256. Entry 0 is exactly x1, but entry 255 stops one
  // step short of x2: from 0 to 255 it gives 255 * 255 / 256 = 254.
  auto step = [](std::int64_t x1, std::int64_t x2, std::int64_t n) {
    std::int64_t num = 256 * x1 + n * (x2 - x1);
    return num >= 0 ? num / 256 : -((-num + 255) / 256);  // floor
  };
  for (std::int64_t n = 0; n < 256; ++n) {
    out[static_cast<std::size_t>(n)] = colour_alpha_mask |
                                       channel_bits(step(colour_red(colour1), colour_red(colour2), n), 16) |
                                       channel_bits(step(colour_green(colour1), colour_green(colour2), n), 8) |
                                       channel_bits(step(colour_blue(colour1), colour_blue(colour2), n), 0);
  }
  return out;
}

ColourTable flare_glow_palette(std::uint32_t colour) {
  ColourTable out{};
  for (int n = 0; n < 256; ++n) {
    // The tint x * c follows a quarter cosine that reaches about 0 at entry 255, while e adds the
    // same amount of white to all three channels, falling from 255 to about 17. Entry 0 is
    // therefore white whatever the colour, and the clamp is needed because the sum there can reach
    // 510.
    double c = std::cos(0.00615686274509804 * n);
    double e = 255 * std::pow(2.718, -0.010658823529411764 * n);
    auto channel = [c, e](std::int32_t x) { return std::clamp(scene::dos_int(x * c + e), 0, 255); };
    out[static_cast<std::size_t>(n)] = colour_alpha_mask | channel_bits(channel(colour_red(colour)), 16) |
                                       channel_bits(channel(colour_green(colour)), 8) |
                                       channel_bits(channel(colour_blue(colour)), 0);
  }
  return out;
}

AlphaTable flare_constant_alpha(std::int32_t a) {
  AlphaTable out;
  out.fill(a);
  return out;
}

AlphaTable flare_linear_alpha() {
  AlphaTable out;
  for (int n = 0; n < 256; ++n) out[static_cast<std::size_t>(n)] = 255 - n;
  return out;
}

AlphaTable flare_ring_alpha(std::int32_t w) {
  AlphaTable out{};
  w = std::clamp(w, 0, 255);  // the profile fits inside the table
  // The profile ends at the last entry, where it is back to 0. With w = 40 it fills entries 216 to
  // 255; with w = 0 the loop does not run and the table stays all 0.
  for (std::int32_t k = 1; k <= w; ++k) out[static_cast<std::size_t>(255 - w + k)] = half_sine(k, w);
  return out;
}

AlphaTable flare_fixed_ring_alpha() {
  AlphaTable out{};
  // The angle step is about pi / 40, so the 40 entries 215 to 254 span one half sine with its peak
  // at entry 234. Entry 255 stays 0, which keeps the corners black, as flare_paint_radial clamps
  // all pixels beyond the rim to that entry.
  for (std::int32_t k = 1; k <= 40; ++k)
    out[static_cast<std::size_t>(214 + k)] = scene::dos_int(64 * std::sin(k * 0.07853975));
  return out;
}

AlphaTable flare_secondary_alpha_of_width(std::int32_t wd) {
  AlphaTable out{};
  wd = std::clamp(wd, 0, 255);
  // Entries 255 - wd .. 254 carry the profile.
  for (std::int32_t k = 1; k <= wd; ++k) out[static_cast<std::size_t>(254 - wd + k)] = half_sine(k, wd);
  for (std::int32_t n = 0; n < 256; ++n) {
    auto& e = out[static_cast<std::size_t>(n)];
    // Adds a ramp falling from the centre to the profile and takes a quarter of the sum. For wd =
    // 100 the peak lies at entry 204 and gives (64 + 51) >> 2 = 28, against 12 from the ramp
    // alone. Entry 255 comes out as 0, so nothing shows outside the disc.
    e = (e + 255 - n) >> 2;
  }
  return out;
}

// Each call draws a new width from drand48, so it also advances the random sequence shared with
// the ray profiles and secondary flares.
AlphaTable flare_secondary_alpha() { return flare_secondary_alpha_of_width(scene::dos_int(255 * drand48())); }

// Uses each pixel's distance from the centre as an index into the palette. Both axes are scaled by
// their own half size, so a texture that is not square gets ellipses. The caller sets width and
// height beforehand; if either is not positive, the pixels are left as they were.
void flare_paint_radial(Texture& texture, const ColourTable& palette) {
  const std::int32_t w = texture.width, h = texture.height;
  if (w <= 0 || h <= 0) return;
  texture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const std::int32_t hw = w / 2, hh = h / 2;
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      // A side of one pixel has no half width: that term counts as 0.
      double dx = hw ? static_cast<double>(x - hw) / hw : 0.0;
      double dy = hh ? static_cast<double>(y - hh) / hh : 0.0;
      // Distance 1, the middle of the left or top edge, maps to entry 255. Corners lie at about
      // 1.41 and would index past the table without the clamp.
      std::int32_t index = std::clamp(scene::dos_int(255 * std::sqrt(dx * dx + dy * dy)), 0, 255);
      texture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          palette[static_cast<std::size_t>(index)];
    }
  }
}

// Adds up count bumps at random places, each 2 * width + 1 entries wide. Overlapping bumps sum, so
// an entry can exceed 255. A count of 0 leaves the profile all 0.
RayProfile flare_ray_profile(std::int32_t count, std::int32_t width) {
  RayProfile profile{};
  const std::int32_t span = 2 * width;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t p = scene::dos_int(drand48() * (1023 - span) + width);
    for (std::int32_t j = 0; j <= span; ++j) {
      std::int64_t at = static_cast<std::int64_t>(p) - width + j;
      if (at < 0 || at > 1023) continue;  // a bump never reaches outside the profile
      double phase = span ? static_cast<double>(j) / span : 0.0;
      // Shifting the phase by a quarter turn makes the bump start at 0, reach 255 in its middle
      // and return to 0. With width 0 the phase stays 0, so the bump adds nothing.
      profile[static_cast<std::size_t>(at)] += scene::dos_int((std::sin((phase - 0.25) * 6.28318) + 1) * 127.5);
    }
  }
  return profile;
}

// Multiplies a brightness that falls off with distance by the profile value for the pixel's
// direction. Only square textures are painted; others are left unchanged.
void flare_paint_rays(Texture& texture, const RayProfile& profile, std::uint32_t colour) {
  const std::int32_t s = texture.width;
  if (s <= 0 || texture.height != s) return;
  texture.pixels.resize(static_cast<std::size_t>(s) * static_cast<std::size_t>(s));
  for (std::int32_t y = 0; y < s; ++y) {
    for (std::int32_t x = 0; x < s; ++x) {
      double dx = static_cast<double>(2 * x - s) / s;
      double dy = static_cast<double>(2 * y - s) / s;
      std::int32_t v = std::max(scene::dos_int(std::sqrt(dx * dx + dy * dy) * -255 + 255), 0);
      double a = std::atan2(dx, dy);
      // The factor is about 1023 / (2 pi), so angles from -pi to pi become about -511 to 511. The
      // mask wraps the negative ones into the upper half, -1 becoming 1023, which keeps the index
      // inside the profile.
      std::uint32_t slot = static_cast<std::uint32_t>(scene::dos_int(a * 162.81564430750035)) & 1023u;
      std::int32_t t = scene::dos_int(static_cast<double>(v) * profile[slot] / 255);
      texture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s) + static_cast<std::size_t>(x)] =
          colour_scale(colour, t);
    }
  }
}

std::unique_ptr<Texture> flare_create_radial_texture(std::int32_t width, std::int32_t height,
                                                     const ColourTable& colours, const AlphaTable& alphas) {
  ColourTable palette = flare_palette(colours, alphas);
  std::unique_ptr<Texture> texture = texture_make(width, height);
  if (texture) flare_paint_radial(*texture, palette);
  return texture;
}

std::unique_ptr<Texture> flare_create_glow(std::int32_t width, std::int32_t height, std::uint32_t colour,
                                           std::int32_t alpha) {
  return flare_create_radial_texture(width, height, flare_glow_palette(colour), flare_constant_alpha(alpha));
}

std::unique_ptr<Texture> flare_create_ring(std::int32_t size, std::uint32_t colour) {
  ColourTable colours;
  // All entries hold the same colour, so the ring's shape comes from the alpha table alone.
  colours.fill(colour_alpha_mask | (colour & colour_rgb_mask));
  return flare_create_radial_texture(size, size, colours, flare_fixed_ring_alpha());
}

std::unique_ptr<Texture> flare_create_rays(std::int32_t size, std::int32_t count, std::int32_t width,
                                           std::uint32_t colour) {
  // The profile is drawn before the texture is requested, so drand48 advances by count draws even
  // when no texture results.
  RayProfile profile = flare_ray_profile(count, width);
  std::unique_ptr<Texture> texture = texture_make(size, size);
  if (texture) flare_paint_rays(*texture, profile, colour);
  return texture;
}

std::unique_ptr<Texture> flare_create_secondary(std::int32_t base, std::int32_t spread, std::int32_t, std::int32_t) {
  // The draws are made one by one in a fixed order, so a given seed yields the same flare; made
  // inside the call's arguments, their order would be unspecified.
  double r1 = drand48(), r2 = drand48(), r3 = drand48(), r4 = drand48();
  // The size is spread evenly around base: with base 50 and spread 20 it lies between 30 and 70.
  std::int32_t size = scene::dos_int(spread * (2 * r1 - 1) + base);
  auto colour1 = static_cast<std::uint32_t>(scene::dos_int(r2 * 16777216));
  auto colour2 = static_cast<std::uint32_t>(scene::dos_int(r3 * 16777216));
  std::int32_t wd = scene::dos_int(255 * r4);
  return flare_create_radial_texture(size, size, flare_two_colour_palette(colour1, colour2),
                                     flare_secondary_alpha_of_width(wd));
}

}  // namespace korva
