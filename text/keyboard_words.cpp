// The key words: reading a line or a key, the last graphics-mode key and its
// shift state, the key test and the flush.
#include "core/word_routines.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

namespace {

inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

// The line buffer of `readln`.
std::uint8_t buf_xxa[256];

}  // namespace

void VELTRAMONIreadln() {
  cupdate();
  kgets(buf_xxa, 255);
  push_text(buf_xxa, static_cast<std::size_t>(recent_xgets_len));
}

void VELTRAMONIkey() {
  const std::uint8_t k = xgetch();
  pacing_step();
  push_char(k);
}

void VELTRAMONIkeynum() { push_int(xgetch()); }

void VELTRAMONIfkeynum() { push_int(readkey_full >> 8); }
void VELTRAMONIfkeyshift() { push_flag((readkey_shifts & kShift) != 0); }
void VELTRAMONIfkeyctrl() { push_flag((readkey_shifts & kCtrl) != 0); }
void VELTRAMONIfkeyalt() { push_flag((readkey_shifts & kAlt) != 0); }

void VELTRAMONIkeytouch() { push_flag(xkbhit() != 0); }

void VELTRAMONIclear_keybuf() { xclear_keybuf(); }

}  // namespace korva
