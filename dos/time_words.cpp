// The clock words (BIOS ticks, calendar time, the process clock) and the
// waits of seconds, minutes and microseconds.
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "platform/clock.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/var_frames.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

// Clocks as the 32-bit clock of the runtime gave them: wrapping.
std::int32_t clocks_now() { return static_cast<std::int32_t>(platform::process_clocks()); }

// Output typed so far shows before the wait, not after it.
void wait_ms(std::int64_t ms) {
  if (ms <= 0) return;
  console_flush();
  platform::wait_milliseconds(ms);
}

}  // namespace

void word_ticks() { push_int(static_cast<std::int32_t>(platform::bios_ticks())); }

void word_solaris() { push_int(static_cast<std::int32_t>(platform::calendar_seconds())); }
void word_readtheclock() { word_solaris(); }

void word_clocks() { push_int(clocks_now()); }
void word_seconds() { push_int(clocks_now() / static_cast<std::int32_t>(platform::kClocksPerSecond)); }
void word_clocks_per_sec() { push_int(static_cast<std::int32_t>(platform::kClocksPerSecond)); }

// A negative count waits not at all (the runtime took it unsigned, which
// meant a wait of weeks); the product is taken in 64 bits so large counts
// do not wrap into short or negative waits.
void word_secs() {
  if (main_has(1)) wait_ms(static_cast<std::int64_t>(pop_int()) * 1000);
}

void word_minutes() {
  if (!main_has(1)) return;
  // One wait for the whole span: a minute at a time kept a huge count
  // looping long after the waits themselves were switched off.
  wait_ms(static_cast<std::int64_t>(pop_int()) * 60000);
}

// Microseconds from the cell v10 reads; the var stack is left as it was.
void word_msecpause() {
  if (!var_has(10)) return;
  const std::int32_t us = var_slot(10);
  if (us <= 0) return;
  console_flush();
  platform::wait_microseconds(us);
}

void word_qtime() { text_mode(); }

void word_nook() {}
void word_onok() {}

}  // namespace korva
