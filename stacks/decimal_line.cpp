#include "stacks/decimal_line.hpp"

#include "stacks/arith.hpp"

namespace korva {

namespace {
constexpr int kLF = 10;
}  // namespace

bool read_decimal_line(platform::TextReader& in, std::int32_t& value) {
  int c = in.get();
  if (c == EOF) return false;
  // Where the line stands: white space before the number, its digits, or
  // past them.
  enum class At { blanks, digits, rest } at = At::blanks;
  bool negative = false;
  std::int32_t v = 0;
  for (; c != EOF && c != kLF; c = in.get()) {
    if (at == At::blanks) {
      if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
      at = At::digits;
      if (c == '-' || c == '+') {
        negative = c == '-';
        continue;
      }
    }
    if (at == At::digits && c >= '0' && c <= '9') {
      v = wrap_add(wrap_mul(v, 10), c - '0');
      continue;
    }
    at = At::rest;
  }
  value = negative ? wrap_neg(v) : v;
  return true;
}

}  // namespace korva
