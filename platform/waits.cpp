/*
 * Keeps the switch in one atomic, filled from the environment at the first query unless
 * skip_waits() has set it before.
 */
#include "platform/waits.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::atomic<int>& state() {  // -1: not read yet, 0: waits happen, 1: skipped
  static std::atomic<int> s{-1};
  return s;
}

}  // namespace

bool waits_skipped() {
  int s = state().load(std::memory_order_relaxed);
  if (s < 0) {
    const char* v = std::getenv("KORVA_NOWAIT");
    // Only the exact text "1" skips; an unset variable or "true" leaves the waits on.
    s = v && std::strcmp(v, "1") == 0 ? 1 : 0;
    state().store(s, std::memory_order_relaxed);
  }
  return s == 1;
}

void skip_waits(bool skip) { state().store(skip ? 1 : 0, std::memory_order_relaxed); }

}  // namespace platform
