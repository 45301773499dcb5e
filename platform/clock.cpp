/*
 * Derives tick, second and clock counts from the host's time and provides the waits. BIOS ticks
 * follow the local wall clock and so jump when it is set, while process clocks follow a steady
 * clock that does not go back. Both waits convert to nanoseconds and share one sleep, which
 * waits_skipped() can turn off.
 */
#include "platform/clock.hpp"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include "platform/waits.hpp"

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;
// Taken while the program starts, so the process clock counts from there.
const Steady::time_point program_start = Steady::now();

void sleep_for_ns(std::int64_t ns) {
  if (ns <= 0 || waits_skipped()) return;
  timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  // nanosleep leaves the unslept time in t, so a sleep broken by a signal resumes with the
  // remainder.
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

}  // namespace

std::int64_t ticks_at(std::int64_t ms_since_midnight) {
  return ms_since_midnight * kTicksPerDay / 86400000;
}

std::int64_t bios_ticks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  std::int64_t ms = seconds * 1000 + now.tv_nsec / 1000000;
  if (ms >= 86400000) ms = 86400000 - 1;  // a leap second still belongs to today
  return ticks_at(ms);
}

std::int64_t calendar_seconds() { return static_cast<std::int64_t>(time(nullptr)); }

std::int64_t process_clocks() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - program_start).count();
  return clocks_in(static_cast<std::int64_t>(ms));
}

void wait_milliseconds(std::int64_t ms) {
  if (ms <= 0) return;
  // Larger counts are capped so that the product fits in 64 bits.
  constexpr std::int64_t most = INT64_MAX / 1000000;
  sleep_for_ns((ms > most ? most : ms) * 1000000);
}

void wait_microseconds(std::int64_t us) {
  if (us <= 0) return;
  constexpr std::int64_t most = INT64_MAX / 1000;
  sleep_for_ns((us > most ? most : us) * 1000);
}

}  // namespace platform
