// The number-text rules every word relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "stacks/int_digits.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"

namespace {

using korva::int_rule;
using korva::real_rule;

// The rule takes bare characters and a length, so these helpers can pass an empty text or one
// without a terminator.
std::int32_t as_int(const std::string& s) {
  return int_rule(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}
double as_real(const std::string& s) {
  return real_rule(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}
// A counted text keeps its length in the first byte and its characters after it.
std::string text_of(const std::uint8_t* ct) { return std::string(reinterpret_cast<const char*>(ct + 1), ct[0]); }

TEST(IntegerRule, ReadsLeadingDigitsAndWraps) {
  // Overflow wraps at 32 bits: 4294967297 is 2^32 + 1 and reads as 1. The smallest value is
  // written as -2147483647 - 1 because 2147483648 does not fit an int. A leading blank is not
  // skipped, so " 5" gives 0.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"42", 42}, {"-17", -17}, {"+8", 8}, {"12xy", 12}, {"3.9", 3}, {"1e5", 1}, {" 5", 0}, {"xyz", 0},
      {"", 0}, {"-", 0}, {"--5", 0}, {"2147483648", -2147483647 - 1}, {"4294967297", 1},
      {"-2147483648", -2147483647 - 1}};
  for (const auto& [text, value] : cases) EXPECT_EQ(as_int(text), value) << text;
}

TEST(IntegerText, WritesEveryValueAsPercentD) {
  std::vector<std::int32_t> values = {0, 7, -7, 2147483647, -2147483647 - 1};
  // The counter is 64 bits wide because the last multiplication reaches 10000000000, past the
  // 32-bit range.
  for (std::int64_t p = 10; p <= 1000000000; p *= 10)  // each side of every power of ten
    for (const std::int64_t v : {p - 1, p, p + 1, -(p - 1), -p}) values.push_back(static_cast<std::int32_t>(v));
  for (const std::int32_t n : values) {
    // The longest result, -2147483648, has 11 characters; the returned length is used, so no
    // terminator is needed.
    std::uint8_t text[12];
    const std::size_t len = korva::format_int(n, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), len), std::to_string(n));
  }
}

TEST(IntegerRule, TextsOnTheStackReadAsByTheRule) {
  korva::allocate_run_state();
  // The lengths lie around eight digits, and ':' and '/' are the characters just beside '9' and
  // '0', where a digit test that is off by one would show. top_int must leave the text in place
  // for pop_int to read again.
  for (const std::string text : {"0", "7", "42", "-17", "+8", "12345678", "99999999", "123456789", "2147483648",
                                 "00000001", "1234567x", "x", "", "-", "9:", "/5", "5 6", "-2147483648"}) {
    korva::push_text(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(korva::top_int(), as_int(text)) << text;
    EXPECT_EQ(korva::pop_int(), as_int(text)) << text;
  }
}

TEST(RealRule, ReadsMantissaAndExponent) {
  // A second point is skipped and its digits go on as decimals, so 1.2.3 is 1.23. An e without
  // digits after it adds no exponent.
  const std::pair<const char*, double> cases[] = {
      {"3.25", 3.25}, {"-2.5e3", -2500}, {"1E2", 100}, {"1e-3", 0.001}, {".5", 0.5}, {"-.5", -0.5},
      {"5.", 5}, {"1.2.3", 1.23}, {"12xy", 12}, {"e5", 0}, {"1e", 1}, {"1ex", 1}, {"xyz", 0},
      {"1e12", 1e12}, {"", 0}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(as_real(text), value) << text;
  // -0 compares equal to 0, so only the sign bit can tell them apart.
  EXPECT_TRUE(std::signbit(as_real("-0")));
}

TEST(RealRule, LeadingPointCutsLongMantissa) {
  // A 0 is put in front of a leading point and the mantissa cut to 250.
  std::string m250 = "." + std::string(248, '0') + "5";  // 250 characters
  // With the 0 in front, m250 grows to 251 characters and the cut drops its 5, leaving zero; m249
  // grows to exactly 250 and keeps it.
  std::string m249 = "." + std::string(247, '0') + "5";
  EXPECT_EQ(as_real(m250), 0.0);
  EXPECT_GT(as_real(m249), 0.0);
}

TEST(NumberText, WritesReals) {
  std::uint8_t t[64];
  // Twelve significant digits are kept, so 1e12, which needs thirteen, turns to exponent form.
  const std::pair<double, const char*> reals[] = {{1.0 / 3, "0.333333333333"}, {100, "100"}, {1e12, "1e+12"},
                                                  {1e-5, "1e-05"}, {123456789012345.0, "1.23456789012e+14"},
                                                  {-0.0, "-0"}};
  for (const auto& [x, s] : reals) {
    korva::real_to_text(x, t);
    EXPECT_EQ(text_of(t), s);
  }
}

TEST(NumberText, TidyRule) {
  // Zeros are dropped only after a point, and the point goes too when nothing follows it. Leading
  // blanks go, but a text of blanks alone stays.
  const std::pair<const char*, const char*> cases[] = {
      {"100", "100"}, {"1e+10", "1e+10"}, {"0.50", "0.5"}, {"1.0", "1"}, {"0.0", "0"}, {"   ", "   "},
      {"", ""}, {"2.500", "2.5"}, {"3.000", "3"}, {"  7.25", "7.25"}};
  std::uint8_t t[260];
  for (const auto& [in, out] : cases) {
    korva::set_text(t, in);
    korva::tidy_number_text(t);
    EXPECT_EQ(text_of(t), out) << in;
  }
}

TEST(MainStack, PushPopAndCapacity) {
  korva::allocate_run_state();
  while (korva::main_depth > 0) korva::pop_free();
  // Popping an empty stack gives 0 and must not take the depth below zero.
  EXPECT_EQ(korva::pop_int(), 0);
  EXPECT_EQ(korva::main_depth, 0);
  const auto blocks = lang::blocks_in_use();
  for (int i = 0; i < korva::kMainSlots + 50; ++i) korva::push_int(i);
  // Pushes on a full stack are dropped rather than replacing the top, so the top is kMainMax - 1.
  // The block count at the end shows that the dropped ones kept no memory.
  EXPECT_EQ(korva::main_depth, korva::kMainMax);
  EXPECT_EQ(korva::pop_int(), korva::kMainMax - 1);
  while (korva::main_depth > 0) korva::pop_free();
  EXPECT_EQ(lang::blocks_in_use(), blocks);
}

}  // namespace
