#pragma once
// Binary searches over steps along which a predicate changes once: the
// shapes worked out a run at a time find the ends of their runs so.
#include <cstdint>
#include <utility>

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

// The j in lo..hi where a value that moves one way along them lies within
// low..high: a run, empty when its first is past its last.
template <typename Value>
std::pair<std::int64_t, std::int64_t> run_within(std::int64_t lo, std::int64_t hi, Value f, std::int64_t low,
                                                 std::int64_t high) {
  if (lo > hi) return {lo, hi};
  if (f(hi) >= f(lo))
    return {first_where(lo, hi, [&](std::int64_t j) { return f(j) >= low; }),
            first_where(lo, hi, [&](std::int64_t j) { return f(j) > high; }) - 1};
  return {first_where(lo, hi, [&](std::int64_t j) { return f(j) <= high; }),
          first_where(lo, hi, [&](std::int64_t j) { return f(j) < low; }) - 1};
}

}  // namespace korva
