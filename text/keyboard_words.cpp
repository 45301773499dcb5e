// The key words: reading a line or a key, the last graphics-mode key and its
// shift state, the key test and the flush.
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

namespace {

inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

// The line buffer of `readln`.
std::uint8_t typed_text[256];

}  // namespace

void word_readln() {
  update_cursor_glyph();
  edit_line(typed_text, 255);
  push_text(typed_text, static_cast<std::size_t>(last_line_length));
}

void word_key() {
  const std::uint8_t k = wait_key();
  pacing_step();
  push_char(k);
}

void word_keynum() { push_int(wait_key()); }

void word_fkeynum() { push_int(last_key_value >> 8); }
void word_fkeyshift() { push_flag((last_key_shifts & kShift) != 0); }
void word_fkeyctrl() { push_flag((last_key_shifts & kCtrl) != 0); }
void word_fkeyalt() { push_flag((last_key_shifts & kAlt) != 0); }

void word_keytouch() { push_flag(key_pressed() != 0); }

void word_clear_keybuf() { flush_keys(); }

}  // namespace korva
