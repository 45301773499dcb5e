#pragma once
// Keys from the graphics window, as the keyboard layer reads them in
// graphics mode. A key without a character (arrows, Home, F1 and the like)
// comes as the library gives it, with character 0, and then once more with
// the DOS scan code as its character, so the words see the same 0 and scan
// code that the terminal gives. The library's key number stays in the high
// byte of both.

namespace korva {

int window_keypressed();   // non-zero when a key waits
int window_readkey();      // key number << 8 | character, waiting for it
int window_key_shifts();   // 1 Shift, 2 Ctrl, 4 Alt
// The library's key number of the key without a character that has this
// DOS scan code with no shift key held; -1 when none has.
int window_key_number(int scan_code);
void window_clear_keybuf();
// Forgets a scan code still owed (on entering and leaving a mode).
void window_keys_reset();

}  // namespace korva
