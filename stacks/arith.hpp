#pragma once
// 32-bit integer arithmetic with the results the language has always given:
// sums, differences, products and negations wrap silently in two's
// complement, a shift uses only the low five bits of its count, division
// truncates toward zero and never traps, and a real turns into an integer by
// truncation, with -2147483648 for anything outside the 32-bit range or not a
// number. Plain C++ leaves each of these undefined or trapping, so every word
// that may overflow goes through these helpers.
#include <cstdint>
#include <limits>

namespace korva {

inline constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Unsigned arithmetic wraps by definition; the conversion back is modular.
constexpr std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// -(-2147483648) stays -2147483648.
constexpr std::int32_t wrap_neg(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }
// The magnitude; -2147483648 stays -2147483648.
constexpr std::int32_t wrap_abs(std::int32_t a) { return a < 0 ? wrap_neg(a) : a; }

// Quotient truncated toward zero. A zero divisor counts as 1, and
// -2147483648 / -1 wraps to -2147483648 instead of trapping.
constexpr std::int32_t dos_div(std::int32_t a, std::int32_t b) {
  if (b == 0) return a;
  if (b == -1) return wrap_neg(a);
  return a / b;
}
// Remainder with the sign of the dividend (a - quotient * divisor). A zero
// divisor counts as 1, and any remainder by -1 is 0, so neither ever traps.
constexpr std::int32_t dos_mod(std::int32_t a, std::int32_t b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}

// Shift counts keep their low five bits: 32 shifts by 0, 33 by 1, -1 by 31.
constexpr unsigned shift_count(std::int32_t count) { return static_cast<unsigned>(count) & 31u; }
// Left shift; the bits shifted out are lost, as in a wrapping multiplication.
constexpr std::int32_t shl32(std::int32_t a, std::int32_t count) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << shift_count(count));
}
// Arithmetic right shift: the sign bit fills the vacated bits, so the result
// rounds toward minus infinity.
constexpr std::int32_t sar32(std::int32_t a, std::int32_t count) { return a >> shift_count(count); }

// A real as a 32-bit integer: truncation toward zero; not a number, the
// infinities and anything outside the 32-bit range give -2147483648.
inline std::int32_t to_int32(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return kInt32Min;
  return static_cast<std::int32_t>(x);
}

}  // namespace korva
