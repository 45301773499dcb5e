/*
 * Does arithmetic on packed colours in two ways. Sums, differences and halvings work on all
 * channels in one integer, with low bits masked off to make room for carries; the other operations
 * take the channels apart and join them again in pack(). Both read the shared, writable masks, so
 * a changed mask affects later results until colour_reset(). Alpha is mostly forced from its mask,
 * but several shortcuts return it clear or unchanged.
 */
#include "scene3d/colour.hpp"

#include <algorithm>
#include <cstdlib>

#include "scene3d/dos_int.hpp"

namespace korva {

std::uint32_t colour_alpha_mask = 0xff000000u;
std::uint32_t colour_red_mask = 0xff0000u;
std::uint32_t colour_green_mask = 0xff00u;
std::uint32_t colour_blue_mask = 0xffu;
// Clears the lowest bit of red and green, the places where carries out of green and blue arrive.
std::uint32_t colour_mask_7bit = 0xfefeffu;
std::uint32_t colour_rgb_mask = 0xffffffu;

void colour_reset() {
  colour_alpha_mask = 0xff000000u;
  colour_red_mask = 0xff0000u;
  colour_green_mask = 0xff00u;
  colour_blue_mask = 0xffu;
  colour_mask_7bit = 0xfefeffu;
  colour_rgb_mask = 0xffffffu;
}

namespace {
std::uint32_t u32(std::int64_t v) { return static_cast<std::uint32_t>(v); }
// Does not mask its arguments: each must be within 0..255 or it spills into the channels above.
std::uint32_t pack(std::int64_t r, std::int64_t g, std::int64_t b) {
  return colour_alpha_mask | u32(r) << 16 | u32(g) << 8 | u32(b);
}
std::int32_t clamp_channel(std::int32_t c) { return std::clamp(c, 0, 255); }
}  // namespace

std::int32_t colour_red(std::uint32_t c) { return static_cast<std::int32_t>((c >> 16) & 0xff); }
std::int32_t colour_green(std::uint32_t c) { return static_cast<std::int32_t>((c >> 8) & 0xff); }
std::int32_t colour_blue(std::uint32_t c) { return static_cast<std::int32_t>(c & 0xff); }

// Unclamped: green 300 leaves 44 in green and sets the lowest bit of red. colour_clamped takes
// values of any size.
std::uint32_t colour_from_rgb(std::int32_t r, std::int32_t g, std::int32_t b) { return pack(r, g, b); }

std::uint32_t colour_clamped(std::int32_t r, std::int32_t g, std::int32_t b) {
  return pack(clamp_channel(r), clamp_channel(g), clamp_channel(b));
}

std::int32_t colour_average(std::uint32_t c) { return (colour_red(c) + colour_green(c) + colour_blue(c)) / 3; }

std::uint32_t colour_invert(std::uint32_t c) { return ~c | colour_alpha_mask; }

// Carries out of blue, green and red land in bits 8, 16 and 24; each becomes
// a full channel below it, which saturates that channel.
std::uint32_t colour_add(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t m = colour_mask_7bit;
  std::uint32_t p = (a & m) + (b & m);
  std::uint32_t o = p & 0x1010100u;
  // Turns a carry bit into eight ones below it. Red 0xf0 + 0x20 gives p = 0x1100000 and carry
  // 0x1000000; less 0x10000 that is 0xff0000, so red becomes 0xff.
  o = o - (o >> 8);
  return p | o | colour_alpha_mask;
}

namespace {
std::uint32_t difference(std::uint32_t a, std::uint32_t b_term) {
  const std::uint32_t m = colour_mask_7bit;
  std::uint32_t p = (a & m) + (b_term & m);
  // Here a missing carry marks a channel that fell below zero, and its ones clear that channel.
  // colour_sub passes ~b, so red 0x10 less 0x20 carries nothing and ends as 0.
  std::uint32_t o = ~p & 0x1010100u;
  o = o - (o >> 8);
  return (p & ~o) | colour_alpha_mask;
}
}  // namespace

std::uint32_t colour_sub(std::uint32_t a, std::uint32_t b) { return difference(a, ~b); }
// With b not inverted, a channel becomes roughly a + b - 256, or 0 if there is no carry: red 0xc0
// and 0x80 give 0x40.
std::uint32_t colour_difference(std::uint32_t a, std::uint32_t b) { return difference(a, b); }

std::uint32_t colour_mix(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t m = colour_mask_7bit;
  // Masking before the shift stops a low bit from sliding into the channel below; two halves add
  // up to at most 254, so no carry arises.
  return colour_alpha_mask | (((a & m) >> 1) + ((b & m) >> 1));
}

std::uint32_t colour_scale(std::uint32_t c, std::int32_t s) {
  // The shortcuts treat alpha differently: 0 and 127 return it clear, 255 keeps that of c, and the
  // general path sets it from the mask.
  if (s == 0) return 0;
  if (s == 127) return (c >> 1) & 0x7f7f7fu;
  if (s == 255) return c;
  std::int64_t f = s;
  return pack((f * colour_red(c)) >> 8, (f * colour_green(c)) >> 8, (f * colour_blue(c)) >> 8);
}

std::uint32_t colour_multiply(std::uint32_t a, std::uint32_t b) {
  // A black factor gives 0 with alpha clear. Otherwise the shift by 8 divides by 256, not 255, so
  // white times white is 0xfefefe.
  if ((a & colour_rgb_mask) == 0 || (b & colour_rgb_mask) == 0) return 0;
  return pack((colour_red(a) * colour_red(b)) >> 8, (colour_green(a) * colour_green(b)) >> 8,
              (colour_blue(a) * colour_blue(b)) >> 8);
}

std::uint32_t colour_blend_transparent(std::uint32_t a, std::uint32_t b, std::int32_t t) {
  if (t == 0) return b;
  if (t == 127) {
    const std::uint32_t m = colour_mask_7bit;
    return (((b & m) >> 1) + ((a & m) >> 1)) | colour_alpha_mask;
  }
  if (t == 255) return a;
  // `t` is the weight of a: channels 200 and 100 at t = 64 give 100 + (100 * 64 >> 8) = 125.
  auto blend = [t](std::int64_t ca, std::int64_t cb) { return cb + (((ca - cb) * t) >> 8); };
  return pack(blend(colour_red(a), colour_red(b)), blend(colour_green(a), colour_green(b)),
              blend(colour_blue(a), colour_blue(b)));
}

std::vector<std::uint32_t> colour_gradient(std::int32_t n, std::span<const std::uint32_t> colours, std::int32_t size) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(size, 0)), 0u);
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(colours.size()));
  if (n <= 0 || out.empty()) return out;
  if (n == 1) {
    std::fill(out.begin(), out.end(), colours[0]);
    return out;
  }
  const std::int64_t total = size;
  for (std::int32_t j = 0; j + 1 < n; ++j) {
    // Bounds computed from the whole size leave no gaps: 10 entries over 4 colours split at 0, 3,
    // 6 and 10.
    std::int64_t from = total * j / (n - 1);
    std::int64_t to = total * (j + 1) / (n - 1);
    std::int64_t length = to - from;
    // With more colours than entries some segments are empty; skipping them also avoids dividing
    // by zero.
    if (length <= 0) continue;
    std::uint32_t c0 = colours[static_cast<std::size_t>(j)];
    std::uint32_t c1 = colours[static_cast<std::size_t>(j + 1)];
    std::int64_t r = colour_red(c0), g = colour_green(c0), b = colour_blue(c0);
    // Steps in 16.16 fixed point. Each segment stops one step short of its end colour: black to
    // white over 4 entries gives 0, 63, 127, 191.
    std::int64_t dr = (colour_red(c1) - r) * 65536 / length;
    std::int64_t dg = (colour_green(c1) - g) * 65536 / length;
    std::int64_t db = (colour_blue(c1) - b) * 65536 / length;
    r <<= 16, g <<= 16, b <<= 16;
    for (std::int64_t e = from; e < to; ++e) {
      out[static_cast<std::size_t>(e)] = pack(r >> 16, g >> 16, b >> 16);
      r += dr, g += dg, b += db;
    }
  }
  return out;
}

// drand48 stays below 1, so the result is at most 0xffffff, with alpha clear.
std::uint32_t colour_random() { return static_cast<std::uint32_t>(scene::dos_int(drand48() * 16777216.0)); }

std::uint32_t colour_random_near(std::uint32_t colour, std::int32_t delta) {
  // Each channel has its own draw within delta either way; the clamp below brings the sums back to
  // 0..255.
  std::int32_t r = scene::wrap_add(colour_red(colour), scene::dos_int((2.0 * drand48() - 1.0) * delta));
  std::int32_t g = scene::wrap_add(colour_green(colour), scene::dos_int((2.0 * drand48() - 1.0) * delta));
  std::int32_t b = scene::wrap_add(colour_blue(colour), scene::dos_int((2.0 * drand48() - 1.0) * delta));
  return colour_clamped(r, g, b);
}

}  // namespace korva
