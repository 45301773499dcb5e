#pragma once
// The integer rule's fast forms, inline because the main stack's hot paths
// (the pushes, the replace of the top, the fused steps) use them for every
// integer: digits written two at a time, and a text of up to eight digits
// read at once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "stacks/number_text.hpp"

namespace korva {

namespace detail {
// "00" to "99", two digits at a time.
inline constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Four digits of v (below 10000), leading zeros included.
inline void four_digits(std::uint32_t v, std::uint8_t* out) {
  std::memcpy(out, kDigitPairs.data() + 2 * (v / 100), 2);
  std::memcpy(out + 2, kDigitPairs.data() + 2 * (v % 100), 2);
}
// The digits of v (below 10000) without leading zeros; gives their count.
inline std::size_t up_to_four_digits(std::uint32_t v, std::uint8_t* out) {
  if (v < 10) {
    out[0] = static_cast<std::uint8_t>('0' + v);
    return 1;
  }
  if (v < 100) {
    std::memcpy(out, kDigitPairs.data() + 2 * v, 2);
    return 2;
  }
  if (v < 1000) {
    out[0] = static_cast<std::uint8_t>('0' + v / 100);
    std::memcpy(out + 1, kDigitPairs.data() + 2 * (v % 100), 2);
    return 3;
  }
  four_digits(v, out);
  return 4;
}
}  // namespace detail

// Writes n in decimal ("%d") to `out`, which holds at least 11 characters;
// gives the number of characters written.
inline std::size_t format_int(std::int32_t n, std::uint8_t* out) {
  // Digits are made from the magnitude as unsigned, so -2147483648 has one.
  // Groups of four digits are independent of each other, so they do not
  // wait on one long chain of divisions.
  const std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  std::size_t len = 0;
  if (n < 0) out[len++] = '-';
  if (magnitude < 10000) return len + detail::up_to_four_digits(magnitude, out + len);
  if (magnitude < 100000000) {
    len += detail::up_to_four_digits(magnitude / 10000, out + len);
    detail::four_digits(magnitude % 10000, out + len);
    return len + 4;
  }
  len += detail::up_to_four_digits(magnitude / 100000000, out + len);
  const std::uint32_t rest = magnitude % 100000000;
  detail::four_digits(rest / 10000, out + len);
  detail::four_digits(rest % 10000, out + len + 4);
  return len + 8;
}

// Makes the counted text at `p`, which has room for a short text
// (kShortTextMax characters), the "%d" text of n, its final 0 included.
inline void write_int_text(std::uint8_t* p, std::int32_t n) {
  const std::size_t len = format_int(n, p + 1);
  p[0] = static_cast<std::uint8_t>(len);
  p[len + 1] = 0;
}

// The integer rule on a counted text whose first nine bytes can be read
// whatever its length (a main-stack text, whose span of 258 bytes can
// always be read, or a block of one granule): a text of one to eight digits
// is read eight bytes at once.
[[gnu::always_inline]] inline std::int32_t read_int_text(const std::uint8_t* t) {
  const std::uint32_t len = t[0];
  if (len == 1 && static_cast<std::uint32_t>(t[1] - '0') <= 9) return t[1] - '0';
  if (len - 1u < 8u) {
    std::uint64_t chunk;
    std::memcpy(&chunk, t + 1, 8);
    if (len < 8) {  // the characters past the text become leading zeros
      const std::uint32_t shift = 8 * (8 - len);
      chunk = (chunk << shift) | (0x3030303030303030ull >> (64 - shift));
    }
    const bool all_digits =
        (((chunk + 0x4646464646464646ull) | (chunk - 0x3030303030303030ull)) & 0x8080808080808080ull) == 0;
    if (all_digits) {
      chunk -= 0x3030303030303030ull;
      chunk = chunk * 10 + (chunk >> 8);
      chunk = (((chunk & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
               (((chunk >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
              32;
      return static_cast<std::int32_t>(chunk);
    }
  }
  return int_rule(t + 1, len);
}

}  // namespace korva
