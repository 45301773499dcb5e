#pragma once
// The number-text rules every word relies on: text to integer, reals both
// ways, and the tidy form shown to users. The counted texts they read are
// left alone. (Integers are written, and read on the main stack's hot
// paths, by stacks/int_digits.hpp.)
#include <cstddef>
#include <cstdint>

namespace korva {

std::int32_t text_to_int(const std::uint8_t* ct);
int real_to_text(double x, std::uint8_t* holder);
double text_to_real(const std::uint8_t* ct);
void tidy_number_text(std::uint8_t* ct);
// The integer rule over plain characters: an optional sign, then digits up
// to the first other character. Inline, as the main stack's reads fall back
// on it for every text that is not plain digits (a negative number, say).
inline std::int32_t int_rule(const std::uint8_t* s, std::size_t len) {
  if (len == 0) return 0;
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == '-') {
    negative = true;
    i = 1;
  } else if (s[0] == '+') {
    i = 1;
  }
  std::uint32_t v = 0;  // wraps silently in 32 bits
  for (; i < len; ++i) {
    const auto digit = static_cast<std::uint32_t>(s[i] - '0');
    if (digit > 9) break;
    v = v * 10u + digit;
  }
  if (negative) v = 0u - v;
  return static_cast<std::int32_t>(v);
}
// The real rule over plain characters.
double real_rule(const std::uint8_t* chars, std::size_t len);

}  // namespace korva
