/*
 * Turns one press of a key without a character into two reads. window_readkey returns the
 * library's value with character 0 and parks the second half in `owed`, which the next read hands
 * out before the library is asked again. window_keypressed counts that half as a waiting key,
 * while clearing or resetting drops it.
 */
#include "graphics/module/window_keys.hpp"

#include <allegro.h>

#include "platform/keyboard.hpp"

namespace korva {

namespace {

int owed = -1;  // the second half of an extended key, not yet read

int key_state() {
  int held = 0;
  if (key_shifts & KB_SHIFT_FLAG) held |= 1;
  if (key_shifts & KB_CTRL_FLAG) held |= 2;
  if (key_shifts & KB_ALT_FLAG) held |= 4;
  return held;
}

// The DOS scan code of a key without a character, with the shift keys
// held; -1 for other keys.
int dos_scan_code(int key_number, const platform::KeyModifiers& mods) {
  using platform::ExtendedKey;
  switch (key_number) {
    case KEY_UP: return platform::extended_scan_code(ExtendedKey::up, mods);
    case KEY_DOWN: return platform::extended_scan_code(ExtendedKey::down, mods);
    case KEY_LEFT: return platform::extended_scan_code(ExtendedKey::left, mods);
    case KEY_RIGHT: return platform::extended_scan_code(ExtendedKey::right, mods);
    case KEY_HOME: return platform::extended_scan_code(ExtendedKey::home, mods);
    case KEY_END: return platform::extended_scan_code(ExtendedKey::end, mods);
    case KEY_PGUP: return platform::extended_scan_code(ExtendedKey::page_up, mods);
    case KEY_PGDN: return platform::extended_scan_code(ExtendedKey::page_down, mods);
    case KEY_INSERT: return platform::extended_scan_code(ExtendedKey::insert, mods);
    case KEY_DEL: return platform::extended_scan_code(ExtendedKey::del, mods);
    default: break;
  }
  // Counts on the library numbering F1 to F12 in a row: KEY_F3 gives 3.
  if (key_number >= KEY_F1 && key_number <= KEY_F12) return platform::function_key_scan_code(key_number - KEY_F1 + 1, mods);
  return -1;
}

}  // namespace

int window_keypressed() { return owed >= 0 || keypressed(); }

int window_readkey() {
  if (owed >= 0) {
    const int k = owed;
    owed = -1;
    return k;
  }
  const int k = readkey();
  if ((k & 0xFF) == 0) {
    // These are the shift keys held once readkey has returned, which may differ from those at the
    // press.
    const int held = key_state();
    const int scan = dos_scan_code(k >> 8, {(held & 1) != 0, (held & 2) != 0, (held & 4) != 0});
    // A key with no scan code owes nothing, so its 0 is read once only.
    if (scan >= 0) owed = (k & ~0xFF) | scan;
  }
  return k;
}

// Pass 0 or more: -1 is what dos_scan_code gives keys without a code, so it would match one of
// those.
int window_key_number(int scan_code) {
  for (int key_number = 0; key_number < KEY_MAX; ++key_number)
    if (dos_scan_code(key_number, {}) == scan_code) return key_number;
  return -1;
}

int window_key_shifts() { return key_state(); }

void window_clear_keybuf() {
  owed = -1;
  clear_keybuf();
}

void window_keys_reset() { owed = -1; }

}  // namespace korva
