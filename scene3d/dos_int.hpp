#pragma once
// Real to 32-bit integer as DOS did it: truncation toward zero, and
// -2147483648 for a value that is not a number or lies outside the range.
#include <cmath>
#include <cstdint>

namespace korva::scene {

inline std::int32_t dos_int(double x) {
  if (std::isnan(x) || x >= 2147483648.0 || x <= -2147483649.0) return INT32_MIN;
  return static_cast<std::int32_t>(x);
}

// 32-bit two's complement sum and product without undefined behaviour.
inline std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace korva::scene
