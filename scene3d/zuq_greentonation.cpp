/*
 * Does arithmetic on colours packed in one 32-bit word. Some functions take the three channels
 * apart, compute on each and join them again with full alpha; others work on all three at once and
 * rely on a mask that leaves a spare bit between channels. The joining step neither masks nor
 * clamps, so a caller must hand it channels of 0 to 255 or clamp them first. Shortcuts for special
 * factors return early, and those results can carry zero alpha or the argument's own alpha instead
 * of full alpha. The constants are writable globals read on each call, so changing one changes the
 * results everywhere.
 */
#include "scene3d/zuq_greentonation.hpp"

#include <algorithm>
#include <cstdlib>

#include "scene3d/dos_int.hpp"

namespace korva {

std::uint32_t zuq_greentonation_ALPHA = 0xff000000u;
std::uint32_t zuq_greentonation_GREENSIDE1 = 0xff0000u;
std::uint32_t zuq_greentonation_GREEN = 0xff00u;
std::uint32_t zuq_greentonation_GREENSIDE9 = 0xffu;
// Red and green lose their lowest bit, while blue keeps all eight because no channel lies below it
// to carry into it.
std::uint32_t zuq_greentonation_MASK7Bit = 0xfefeffu;
std::uint32_t zuq_greentonation_TONATIONBYTE = 0xffffffu;

void zuq_greentonation_initvars() {
  zuq_greentonation_ALPHA = 0xff000000u;
  zuq_greentonation_GREENSIDE1 = 0xff0000u;
  zuq_greentonation_GREEN = 0xff00u;
  zuq_greentonation_GREENSIDE9 = 0xffu;
  zuq_greentonation_MASK7Bit = 0xfefeffu;
  zuq_greentonation_TONATIONBYTE = 0xffffffu;
}

namespace {
std::uint32_t u32(std::int64_t v) { return static_cast<std::uint32_t>(v); }
// A channel above 255 spills into the one above it, and a negative one sets all the higher bits.
// Green 0x120, for example, would switch on the lowest bit of red.
std::uint32_t pack(std::int64_t r, std::int64_t g, std::int64_t b) {
  return zuq_greentonation_ALPHA | u32(r) << 16 | u32(g) << 8 | u32(b);
}
std::int32_t clamp_channel(std::int32_t c) { return std::clamp(c, 0, 255); }
}  // namespace

std::int32_t zuq_greentonation_getGreenside1(std::uint32_t c) { return static_cast<std::int32_t>((c >> 16) & 0xff); }
std::int32_t zuq_greentonation_getGreen(std::uint32_t c) { return static_cast<std::int32_t>((c >> 8) & 0xff); }
std::int32_t zuq_greentonation_getGreenside9(std::uint32_t c) { return static_cast<std::int32_t>(c & 0xff); }

std::uint32_t zuq_greentonation_getTonation(std::int32_t r, std::int32_t g, std::int32_t b) { return pack(r, g, b); }

std::uint32_t zuq_greentonation_getCropColor(std::int32_t r, std::int32_t g, std::int32_t b) {
  return pack(clamp_channel(r), clamp_channel(g), clamp_channel(b));
}

std::int32_t zuq_greentonation_getAverage(std::uint32_t c) {
  return (zuq_greentonation_getGreenside1(c) + zuq_greentonation_getGreen(c) + zuq_greentonation_getGreenside9(c)) / 3;
}

// The complement flips alpha as well, so it is set again afterwards: 0xff102030 becomes
// 0xffefdfcf.
std::uint32_t zuq_greentonation_inv(std::uint32_t c) { return ~c | zuq_greentonation_ALPHA; }

// Carries out of blue, green and red land in bits 8, 16 and 24; each becomes
// a full channel below it, which saturates that channel.
std::uint32_t zuq_greentonation_add(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t m = zuq_greentonation_MASK7Bit;
  // With the lowest red and green bits cleared, a carry from the channel below lands in an empty
  // bit and can be told apart from colour data.
  std::uint32_t p = (a & m) + (b & m);
  std::uint32_t o = p & 0x1010100u;
  // Each carry bit turns into eight ones below it, as 0x100 - 0x1 = 0xff. Blue 0xf0 + 0x20 gives
  // 0x110, so blue is filled up to 0xff.
  o = o - (o >> 8);
  return p | o | zuq_greentonation_ALPHA;
}

namespace {
// Adds a term that stands for an inverted subtrahend, so here a carry means the result stayed
// positive and a missing carry means it fell to zero or below. Channels without a carry are
// cleared. For blue 0x50 less 0x20 the sum is 0x50 + 0xdf = 0x12f and 0x2f stays; for 0x20 less
// 0x50 it is 0xcf, with no carry, and blue becomes 0.
std::uint32_t difference(std::uint32_t a, std::uint32_t b_term) {
  const std::uint32_t m = zuq_greentonation_MASK7Bit;
  std::uint32_t p = (a & m) + (b_term & m);
  std::uint32_t o = ~p & 0x1010100u;
  o = o - (o >> 8);
  return (p & ~o) | zuq_greentonation_ALPHA;
}
}  // namespace

std::uint32_t zuq_greentonation_sub(std::uint32_t a, std::uint32_t b) { return difference(a, ~b); }
// Takes b as already inverted, so blue 0x80 with 0xa0 gives 0x120 and leaves 0x20.
std::uint32_t zuq_greentonation_subneg(std::uint32_t a, std::uint32_t b) { return difference(a, b); }

std::uint32_t zuq_greentonation_mix(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t m = zuq_greentonation_MASK7Bit;
  // Masking before the shift keeps the lowest bit of red or green from sliding into the top of the
  // channel below. Two halves add up to at most 0xfe, so nothing carries.
  return zuq_greentonation_ALPHA | (((a & m) >> 1) + ((b & m) >> 1));
}

// The factor is in 256ths and should lie in 0 to 256, since a larger or negative one can push
// channels out of range. 200 scaled by 128 gives 100. The exits for 0 and 127 return zero alpha,
// and 255 returns the colour untouched, where the general formula would turn 255 into 254.
std::uint32_t zuq_greentonation_scale(std::uint32_t c, std::int32_t s) {
  if (s == 0) return 0;
  if (s == 127) return (c >> 1) & 0x7f7f7fu;
  if (s == 255) return c;
  std::int64_t f = s;
  return pack((f * zuq_greentonation_getGreenside1(c)) >> 8, (f * zuq_greentonation_getGreen(c)) >> 8,
              (f * zuq_greentonation_getGreenside9(c)) >> 8);
}

std::uint32_t zuq_greentonation_multiply(std::uint32_t a, std::uint32_t b) {
  // Black on either side gives plain 0, alpha included, unlike the opaque result below.
  if ((a & zuq_greentonation_TONATIONBYTE) == 0 || (b & zuq_greentonation_TONATIONBYTE) == 0) return 0;
  return pack((zuq_greentonation_getGreenside1(a) * zuq_greentonation_getGreenside1(b)) >> 8,
              (zuq_greentonation_getGreen(a) * zuq_greentonation_getGreen(b)) >> 8,
              (zuq_greentonation_getGreenside9(a) * zuq_greentonation_getGreenside9(b)) >> 8);
}

// t is the weight of a: 0 gives b and 255 gives a, both with their own alpha.
std::uint32_t zuq_greentonation_Transhierarchy(std::uint32_t a, std::uint32_t b, std::int32_t t) {
  if (t == 0) return b;
  if (t == 127) {
    const std::uint32_t m = zuq_greentonation_MASK7Bit;
    return (((b & m) >> 1) + ((a & m) >> 1)) | zuq_greentonation_ALPHA;
  }
  if (t == 255) return a;
  // The difference is signed, so the blend runs either way: from 100 towards 200 with t = 64 it
  // adds 25 and gives 125.
  auto blend = [t](std::int64_t ca, std::int64_t cb) { return cb + (((ca - cb) * t) >> 8); };
  return pack(blend(zuq_greentonation_getGreenside1(a), zuq_greentonation_getGreenside1(b)),
              blend(zuq_greentonation_getGreen(a), zuq_greentonation_getGreen(b)),
              blend(zuq_greentonation_getGreenside9(a), zuq_greentonation_getGreenside9(b)));
}

std::vector<std::uint32_t> zuq_greentonation_makeGradient(std::int32_t n, std::span<const std::uint32_t> colours,
                                                          std::int32_t size) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(size, 0)), 0u);
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(colours.size()));
  if (n <= 0 || out.empty()) return out;
  if (n == 1) {
    std::fill(out.begin(), out.end(), colours[0]);
    return out;
  }
  const std::int64_t total = size;
  for (std::int32_t j = 0; j + 1 < n; ++j) {
    // Bounds are worked out from the whole size, so rounding leaves no gap or overlap: 10 entries
    // through 4 colours split at 0, 3, 6 and 10.
    std::int64_t from = total * j / (n - 1);
    std::int64_t to = total * (j + 1) / (n - 1);
    std::int64_t length = to - from;
    // With fewer entries than sections some sections are empty; skipping them also avoids dividing
    // by zero below.
    if (length <= 0) continue;
    std::uint32_t c0 = colours[static_cast<std::size_t>(j)];
    std::uint32_t c1 = colours[static_cast<std::size_t>(j + 1)];
    std::int64_t r = zuq_greentonation_getGreenside1(c0), g = zuq_greentonation_getGreen(c0),
                 b = zuq_greentonation_getGreenside9(c0);
    // Steps are in 16.16 fixed point. From 0 to 255 over 4 entries the step is 63.75, giving 0,
    // 63, 127 and 191; the end colour itself opens the next section, if there is one.
    std::int64_t dr = (zuq_greentonation_getGreenside1(c1) - r) * 65536 / length;
    std::int64_t dg = (zuq_greentonation_getGreen(c1) - g) * 65536 / length;
    std::int64_t db = (zuq_greentonation_getGreenside9(c1) - b) * 65536 / length;
    r <<= 16, g <<= 16, b <<= 16;
    for (std::int64_t e = from; e < to; ++e) {
      out[static_cast<std::size_t>(e)] = pack(r >> 16, g >> 16, b >> 16);
      r += dr, g += dg, b += db;
    }
  }
  return out;
}

std::uint32_t zuq_greentonation_rffg() { return static_cast<std::uint32_t>(scene::dos_int(drand48() * 16777216.0)); }

std::uint32_t zuq_greentonation_rffg__2i(std::uint32_t colour, std::int32_t delta) {
  // Each channel gets its own random offset between -delta and +delta, and the sum may leave 0 to
  // 255 until the clamp at the end.
  std::int32_t r = scene::wrap_add(zuq_greentonation_getGreenside1(colour), scene::dos_int((2.0 * drand48() - 1.0) * delta));
  std::int32_t g = scene::wrap_add(zuq_greentonation_getGreen(colour), scene::dos_int((2.0 * drand48() - 1.0) * delta));
  std::int32_t b = scene::wrap_add(zuq_greentonation_getGreenside9(colour), scene::dos_int((2.0 * drand48() - 1.0) * delta));
  return zuq_greentonation_getCropColor(r, g, b);
}

}  // namespace korva
