#include "text/keyboard.hpp"

#include "core/abort.hpp"
#include "core/state.hpp"
#include "graphics/display_mode.hpp"
#include "platform/keyboard.hpp"
#include "text/console_output.hpp"

namespace korva {

std::int32_t readkey_full = 0;
std::int32_t readkey_shifts = 0;
std::int32_t recent_xgets_len = 0;
std::int32_t kgets_n5 = 0;
std::int32_t kgets_n6 = 0;
std::uint8_t kgets_ch7 = 0;

namespace {

inline constexpr int kAltHeld = 4;
inline constexpr int kEscKeyNumber = 59;

bool graphics_keys() { return landscape_on != 0 && graphics_hooks.readkey != nullptr; }

// Reads past the end of input. The first ends the run as `xo` does; a
// running definition that keeps asking for keys after that is stopped, so
// that a loop waiting for a particular key cannot spin for ever.
int reads_past_end = 0;

std::uint8_t end_of_input() {
  keep_running = 0;
  end_into_menu = 0;
  // Inside a definition the return stack holds the caller's place.
  if (++reads_past_end > 1 && return_depth > 1) abort_run();
  return 13;
}

}  // namespace

bool keyboard_is_terminal() { return platform::keyboard_is_terminal(); }

int xkbhit() {
  cupdate();
  if (landscape_on != 0 && graphics_hooks.keypressed) return graphics_hooks.keypressed() != 0;
  console_flush();
  return platform::key_waiting() ? 1 : 0;
}

namespace {

// One key by the read rule, or -1 once standard input has ended.
int next_key() {
  cupdate();
  console_flush();
  if (graphics_keys()) {
    readkey_full = graphics_hooks.readkey();
    readkey_shifts = graphics_hooks.key_shifts ? graphics_hooks.key_shifts() : 0;
    return (readkey_shifts & kAltHeld) ? 0 : (readkey_full & 0xFF);
  }
  return platform::read_key();
}

}  // namespace

std::uint8_t xgetch() {
  const int k = next_key();
  return k < 0 ? end_of_input() : static_cast<std::uint8_t>(k);
}

void xclear_keybuf() {
  if (landscape_on != 0 && graphics_hooks.clear_keybuf) {
    graphics_hooks.clear_keybuf();
    return;
  }
  platform::drop_waiting_keys();
}

bool esc_pressed() {
  if (!graphics_hooks.keypressed || !graphics_hooks.readkey || !graphics_hooks.keypressed()) return false;
  return (graphics_hooks.readkey() >> 8) == kEscKeyNumber;
}

namespace {

void glyph_back() {
  const std::uint8_t g[2] = {textcursorchar, 8};
  console_write(g, 2);
}

}  // namespace

int kgets(std::uint8_t* buffer, std::int32_t capacity) {
  if (buffer == nullptr || capacity < 1) return 1;
  kgets_n5 = 0;
  kgets_n6 = 0;
  glyph_back();
  while (kgets_n5 < capacity - 1 && kgets_n6 == 0) {
    glyph_back();
    // The wait: the key test refreshes the glyph, the read then blocks
    // instead of polling.
    xkbhit();
    const int k = next_key();
    // A last line without a line end still runs: the input's end closes it,
    // and the next read ends the run.
    kgets_ch7 = k >= 0 ? static_cast<std::uint8_t>(k) : kgets_n5 > 0 ? 13 : end_of_input();
    if (kgets_ch7 == 8) {
      if (kgets_n5 > 0) {
        const std::uint8_t wipe[5] = {' ', 8, 8, textcursorchar, 8};
        console_write(wipe, 5);
        buffer[--kgets_n5] = 0;
      }
      continue;
    }
    if (kgets_ch7 >= 32) {
      const std::uint8_t echo[3] = {kgets_ch7, textcursorchar, 8};
      console_write(echo, 3);
    } else if (kgets_ch7 == 13 || kgets_ch7 == 10) {
      kgets_n6 = 1;
    }
    buffer[kgets_n5++] = kgets_ch7;
  }
  buffer[kgets_n5] = 0;
  recent_xgets_len = kgets_n6 != 0 ? kgets_n5 - 1 : kgets_n5;
  console_puts(" \b\n");
  return 1;
}

int xgets(std::uint8_t* buffer, std::int32_t capacity) {
  cupdate();
  return kgets(buffer, capacity);
}

}  // namespace korva
