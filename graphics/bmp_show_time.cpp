/*
 * Keeps the show's time in one of two ways fixed at construction: real waits with the process
 * clock, or a counter that the pauses advance.
 */
#include "graphics/bmp_show_time.hpp"

#include "platform/clock.hpp"
#include "platform/waits.hpp"
#include "text/keyboard.hpp"

namespace korva {

ShowTime::ShowTime() : kept_by_pauses_(platform::waits_skipped()) {}

std::int64_t ShowTime::second() const {
  if (kept_by_pauses_) return paused_us_ / 1000000;
  return platform::process_clocks() / platform::kClocksPerSecond;
}

void ShowTime::pause_microseconds(std::int64_t us) {
  if (kept_by_pauses_)
    paused_us_ += us;
  else
    platform::wait_microseconds(us);
}

bool ShowTime::pause_until_key(std::int64_t us) {
  // Rounded up to whole milliseconds: 1 gives 1, 1001 gives 2.
  if (!kept_by_pauses_) return key_pressed_within(static_cast<int>((us + 999) / 1000));
  if (key_pressed() != 0) return true;
  paused_us_ += us;
  return false;
}

}  // namespace korva
