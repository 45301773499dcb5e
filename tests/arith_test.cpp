// The wrapping integer helpers: the results the language gives where plain
// C++ would overflow, trap or leave the result undefined.
#include "stacks/arith.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using korva::kInt32Min;
// Pins down 32-bit arithmetic at its edges. Sums, products and shifts are checked while compiling,
// where undefined overflow would itself be an error; division and conversion from reals run
// through tables.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(Arith, SumsProductsAndNegationsWrap) {
  static_assert(korva::wrap_add(kMax, 1) == kInt32Min);
  static_assert(korva::wrap_sub(kInt32Min, 1) == kMax);
  static_assert(korva::wrap_mul(65536, 65536) == 0);
  // (2^31 - 1)^2 is 2^62 - 2^32 + 1, whose low 32 bits are 1.
  static_assert(korva::wrap_mul(kMax, kMax) == 1);
  static_assert(korva::wrap_mul(-3, 4) == -12);
  static_assert(korva::wrap_neg(kInt32Min) == kInt32Min);
  // The result can be negative, so callers cannot rely on its sign.
  static_assert(korva::wrap_abs(kInt32Min) == kInt32Min);
  static_assert(korva::wrap_abs(-5) == 5);
  SUCCEED();
}

struct DivCase {
  std::int32_t a, b, quotient, remainder;
};

TEST(Arith, DivisionTruncatesAndNeverTraps) {
  // A zero divisor gives back the dividend with remainder 0. Otherwise the remainder takes the
  // dividend's sign: -300 is -1 * 256 - 44.
  const DivCase cases[] = {
      {7, 2, 3, 1},   {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
      {7, 0, 7, 0},   {0, 0, 0, 0},    {kInt32Min, -1, kInt32Min, 0},
      {kInt32Min, 1, kInt32Min, 0},    {kInt32Min, 0, kInt32Min, 0},
      {kMax, -1, -kMax, 0},            {-300, 256, -1, -44},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(korva::dos_div(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    EXPECT_EQ(korva::dos_mod(c.a, c.b), c.remainder) << c.a << " mod " << c.b;
  }
}

TEST(Arith, ShiftsUseTheLowFiveBitsOfTheCount) {
  static_assert(korva::shl32(1, 33) == 2);
  static_assert(korva::shl32(1, 32) == 1);
  // -1 & 31 is 31, so the bit lands in the sign.
  static_assert(korva::shl32(1, -1) == kInt32Min);
  static_assert(korva::shl32(-1, 31) == kInt32Min);
  static_assert(korva::shl32(65536, 16) == 0);
  // The shift rounds down, while dos_div(-7, 2) gives -3.
  static_assert(korva::sar32(-7, 1) == -4);
  static_assert(korva::sar32(-1, 16) == -1);
  static_assert(korva::sar32(kInt32Min, 31) == -1);
  static_assert(korva::sar32(-8, 33) == -4);
  SUCCEED();
}

TEST(Arith, RealsTruncateOrBecomeTheLeastInteger) {
  const double inf = std::numeric_limits<double>::infinity();
  // The fraction goes before the range test: 2147483647.9 still fits, 2147483648.0 does not.
  // Values too large do not stop at kMax.
  const struct {
    double x;
    std::int32_t expected;
  } cases[] = {
      {3.9, 3},           {-3.9, -3},       {-0.0, 0},          {2147483647.9, kMax},
      {-2147483648.9, kInt32Min},           {2147483648.0, kInt32Min},
      {-2147483649.0, kInt32Min},           {1e300, kInt32Min}, {-1e300, kInt32Min},
      {inf, kInt32Min},   {-inf, kInt32Min}, {std::nan(""), kInt32Min},
  };
  for (const auto& c : cases) EXPECT_EQ(korva::to_int32(c.x), c.expected) << c.x;
}

}  // namespace
