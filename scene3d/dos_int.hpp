#pragma once
// The scene library's names for the DOS-result arithmetic: reals become
// 32-bit integers by truncation (-2147483648 for NaN or out of range), and
// integer sums and products wrap.
#include <cstdint>

#include "stacks/arith.hpp"

namespace korva::scene {

inline std::int32_t dos_int(double x) { return to_int32(x); }
inline std::int32_t wrap_add(std::int32_t a, std::int32_t b) { return korva::wrap_add(a, b); }
inline std::int32_t wrap_mul(std::int32_t a, std::int32_t b) { return korva::wrap_mul(a, b); }

}  // namespace korva::scene
