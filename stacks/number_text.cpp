/*
 * Reads numbers out of counted texts, whose first byte holds the length, and writes reals back in
 * the same form. The two text readers only unpack the length and hand the characters to int_rule
 * or real_rule, which use the digits they can and report no error. The exponent of a real goes
 * through int_rule as well. Tidying is a separate step that rewrites its text in place.
 */
#include "stacks/number_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "text/text_primitives.hpp"

namespace korva {

std::int32_t text_to_int(const std::uint8_t* ct) { return int_rule(ct + 1, ct[0]); }

// The holder needs room for the length byte, the characters and a closing 0 that the length does
// not count.
int real_to_text(double x, std::uint8_t* holder) {
  char buf[64];
  int len = std::snprintf(buf, sizeof buf, "%.*g", 12, x);
  if (len < 0) len = 0;
  if (len > 60) len = 60;
  holder[0] = static_cast<std::uint8_t>(len);
  std::memcpy(holder + 1, buf, static_cast<std::size_t>(len));
  holder[len + 1] = 0;
  return len;
}

double real_rule(const std::uint8_t* s, std::size_t len) {
  if (len == 0) return 0.0;
  std::size_t e = 0;
  while (e < len && s[e] != 'e' && s[e] != 'E') ++e;
  if (e == 0) return 0.0;
  // Mantissa, with a 0 put in front of a leading point (cut to 250).
  std::uint8_t m[260];
  std::size_t mlen = 0;
  if (s[0] == '.') {
    m[mlen++] = '0';
    for (std::size_t i = 0; i < e && mlen < kTextCap; ++i) m[mlen++] = s[i];
  } else {
    for (std::size_t i = 0; i < e && i < 255; ++i) m[mlen++] = s[i];
  }
  std::size_t i = 0;
  bool negative = false;
  if (m[0] == '-') {
    negative = true;
    i = 1;
  } else if (m[0] == '+') {
    i = 1;
  }
  double value = 0.0, scale = 1.0;
  bool fraction = false;
  for (; i < mlen; ++i) {
    const std::uint8_t c = m[i];
    // Later points are skipped, so 1.2.3 reads as 1.23.
    if (c == '.') {
      fraction = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (fraction) {
      scale *= 10.0;
      value += (c - '0') / scale;
    } else {
      value = value * 10.0 + (c - '0');
    }
  }
  if (negative) value = -value;
  // A bare trailing e leaves the value alone; 5e-3 divides 5 by 1000.
  if (e < len && e + 1 < len) {
    const std::int32_t ex = int_rule(s + e + 1, len - e - 1);
    if (ex >= 0)
      value *= std::pow(10.0, ex);
    else
      value /= std::pow(10.0, -static_cast<double>(ex));
  }
  return value;
}

double text_to_real(const std::uint8_t* ct) { return real_rule(ct + 1, ct[0]); }

void tidy_number_text(std::uint8_t* ct) {
  std::size_t len = ct[0];
  if (len == 0) return;
  std::uint8_t* s = ct + 1;
  if (s[0] == ' ') {
    std::size_t first = 1;
    while (first < len && s[first] == ' ') ++first;
    // A text of spaces alone keeps them.
    if (first < len) {
      std::memmove(s, s + first, len - first);
      len -= first;
    }
  }
  bool point = false, exponent = false;
  for (std::size_t i = 0; i < len; ++i) {
    if (s[i] == '.') point = true;
    if (s[i] == 'e' || s[i] == 'E') exponent = true;
  }
  // 3.000 shrinks to "3." and regains one 0, then the step below leaves 3. Zeros after an
  // exponent, as in 1.5e10, must stay.
  if (point && !exponent && s[len - 1] == '0') {
    while (len > 0 && s[len - 1] == '0') --len;
    if (len > 0 && s[len - 1] == '.') s[len++] = '0';
  }
  if (len >= 2 && s[len - 2] == '.' && s[len - 1] == '0') {
    if (len == 2) {
      s[0] = '0';
      len = 1;
    } else {
      len -= 2;
    }
  }
  ct[0] = static_cast<std::uint8_t>(len);
}

}  // namespace korva
