#include "text/keyboard.hpp"

#include "core/abort.hpp"
#include "core/state.hpp"
#include "graphics/display_mode.hpp"
#include "platform/keyboard.hpp"
#include "text/console_output.hpp"

namespace korva {

std::int32_t last_key_value = 0;
std::int32_t last_key_shifts = 0;
std::int32_t last_line_length = 0;
std::int32_t editor_position = 0;
std::int32_t editor_line_end = 0;
std::uint8_t editor_last_key = 0;

namespace {

inline constexpr int kAltHeld = 4;

// How long a wait in graphics mode listens to standard input before it
// looks at the window's keys again: short beside typing, long beside the
// processor.
inline constexpr int kWindowCheckMs = 10;

bool graphics_keys() {
  return graphics_on != 0 && graphics_hooks.keypressed != nullptr && graphics_hooks.readkey != nullptr;
}

bool window_key_waiting() { return graphics_keys() && graphics_hooks.keypressed() != 0; }

// A key from the window, by the graphics read rule.
int window_key() {
  last_key_value = graphics_hooks.readkey();
  last_key_shifts = graphics_hooks.key_shifts ? graphics_hooks.key_shifts() : 0;
  return (last_key_shifts & kAltHeld) ? 0 : (last_key_value & 0xFF);
}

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

// The one wait for a key. In graphics mode keys come from the window and
// from standard input alike, whichever comes first, so that piped lines and
// the end of the input reach a session in graphics mode as they reach one
// in text mode: standard input is listened to in short slices, the
// window's queue looked at between them.
bool key_pressed_within(int timeout_ms) {
  update_cursor_glyph();
  console_flush();
  for (;;) {
    if (window_key_waiting()) return true;
    int slice = timeout_ms;
    if (graphics_keys() && (slice < 0 || slice > kWindowCheckMs)) slice = kWindowCheckMs;
    if (platform::key_waiting_within(slice)) return true;
    if (timeout_ms >= 0 && (timeout_ms -= slice) <= 0) return window_key_waiting();
  }
}

int key_pressed() { return key_pressed_within(0) ? 1 : 0; }

bool key_typed() { return key_pressed() != 0 && (window_key_waiting() || !platform::input_ended()); }

namespace {

// One key by the read rule, from where the wait found it; -1 once standard
// input has ended.
int next_key() {
  key_pressed_within(-1);
  if (window_key_waiting()) return window_key();
  return platform::read_key();
}

}  // namespace

std::uint8_t wait_key() {
  const int k = next_key();
  return k < 0 ? end_of_input() : static_cast<std::uint8_t>(k);
}

int standard_input_key() {
  if (!platform::key_waiting_within(0)) return -1;
  const int k = platform::read_key();
  if (k >= 0) return k;
  end_of_input();
  return kInputEnded;
}

void flush_keys() {
  if (graphics_on != 0 && graphics_hooks.clear_keybuf) graphics_hooks.clear_keybuf();
  platform::drop_waiting_keys();
}

namespace {

void glyph_back() {
  const std::uint8_t g[2] = {cursor_glyph, 8};
  console_write(g, 2);
}

}  // namespace

int edit_line(std::uint8_t* buffer, std::int32_t capacity) {
  if (buffer == nullptr || capacity < 1) return 1;
  editor_position = 0;
  editor_line_end = 0;
  glyph_back();
  while (editor_position < capacity - 1 && editor_line_end == 0) {
    glyph_back();
    // The wait: the key test refreshes the glyph, the read then blocks
    // instead of polling.
    key_pressed();
    const int k = next_key();
    // A last line without a line end still runs: the input's end closes it,
    // and the next read ends the run.
    editor_last_key = k >= 0 ? static_cast<std::uint8_t>(k) : editor_position > 0 ? 13 : end_of_input();
    if (editor_last_key == 8) {
      if (editor_position > 0) {
        const std::uint8_t wipe[5] = {' ', 8, 8, cursor_glyph, 8};
        console_write(wipe, 5);
        buffer[--editor_position] = 0;
      }
      continue;
    }
    if (editor_last_key >= 32) {
      const std::uint8_t echo[3] = {editor_last_key, cursor_glyph, 8};
      console_write(echo, 3);
    } else if (editor_last_key == 13 || editor_last_key == 10) {
      editor_line_end = 1;
    }
    buffer[editor_position++] = editor_last_key;
  }
  buffer[editor_position] = 0;
  last_line_length = editor_line_end != 0 ? editor_position - 1 : editor_position;
  console_puts(" \b\n");
  return 1;
}

int read_typed_line(std::uint8_t* buffer, std::int32_t capacity) {
  update_cursor_glyph();
  return edit_line(buffer, capacity);
}

}  // namespace korva
