#pragma once
// Binary searches over steps along which a predicate changes once: the
// shapes worked out a run at a time find the ends of their runs so.
#include <cstdint>

namespace korva {

// The first j in lo..hi where a predicate that turns from false to true
// along them holds; hi + 1 when it never does.
template <typename Holds>
std::int64_t first_where(std::int64_t lo, std::int64_t hi, Holds holds) {
  std::int64_t a = lo, b = hi + 1;
  while (a < b) {
    const std::int64_t m = a + (b - a) / 2;
    if (holds(m))
      b = m;
    else
      a = m + 1;
  }
  return a;
}

// The last j in lo..hi where a predicate that turns from true to false
// along them holds; lo - 1 when it never does.
template <typename Holds>
std::int64_t last_where(std::int64_t lo, std::int64_t hi, Holds holds) {
  return first_where(lo, hi, [&](std::int64_t j) { return !holds(j); }) - 1;
}

}  // namespace korva
