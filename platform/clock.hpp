#pragma once
// The PC's clocks on the host: BIOS ticks since local midnight, calendar
// time, the process clock of 91 clocks a second, and waits.
#include <cstdint>

namespace platform {

// BIOS timer ticks in a day (about 18.2 a second).
inline constexpr std::int64_t kTicksPerDay = 1573040;
// Process clocks in a second.
inline constexpr std::int64_t kClocksPerSecond = 91;

// Ticks since local midnight (0 to kTicksPerDay - 1).
std::int64_t bios_ticks();
// Ticks reached ms milliseconds after midnight (exposed for tests).
std::int64_t ticks_at(std::int64_t ms_since_midnight);

// Seconds since 1 January 1970.
std::int64_t calendar_seconds();

// Process clocks since the program started (real time, not CPU time).
std::int64_t process_clocks();
// Clocks in ms milliseconds, truncated (exposed for tests).
constexpr std::int64_t clocks_in(std::int64_t ms) { return ms * kClocksPerSecond / 1000; }

// Waits; a count of 0 or below returns at once. Signals do not cut a wait
// short.
void wait_milliseconds(std::int64_t ms);
void wait_microseconds(std::int64_t us);

}  // namespace platform
