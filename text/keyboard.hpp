#pragma once
// Keys in both display modes and the line editor. Text mode reads
// standard input; graphics mode reads the window's keys and standard input
// alike, whichever comes first.
#include <cstdint>

namespace korva {

// The last whole key value read in graphics mode and the shift state taken
// with it; text-mode reads leave both alone.
extern std::int32_t last_key_value;
extern std::int32_t last_key_shifts;
// Length of the last line read by the line editor, without its line end.
extern std::int32_t last_line_length;
// The line editor's position, line-end mark and last key.
extern std::int32_t editor_position;
extern std::int32_t editor_line_end;
extern std::uint8_t editor_last_key;

// Non-zero when a key waits (at the end of standard input a read would not
// wait either, so that counts as a key).
int key_pressed();
// Waits up to `timeout_ms` milliseconds (for ever when negative) until a key
// waits as key_pressed() sees one; false when the time ran out first. Every
// wait for a key, timed or not, goes through this one.
bool key_pressed_within(int timeout_ms);
// A key waits that was typed or piped in: the end of the input is none.
bool key_typed();
// Reads one key (0..255), waiting for it. At the end of standard input the
// run ends as `xo` ends it and 13 is returned, so no caller waits forever.
std::uint8_t wait_key();
// For a wait that takes the window's keys itself (the folder dialog): the
// key waiting on standard input (0..255), -1 when none waits, or
// kInputEnded at the end of the input, which ends the run as wait_key does.
inline constexpr int kInputEnded = -2;
int standard_input_key();
// Drops waiting keys: the window's, and those typed ahead on a terminal.
void flush_keys();
// The line editor; `buffer` holds `capacity` bytes. Returns 1.
int edit_line(std::uint8_t* buffer, std::int32_t capacity);
int read_typed_line(std::uint8_t* buffer, std::int32_t capacity);

// True when keys come from a terminal; the start-up test for a key already
// waiting applies only then.
bool keyboard_is_terminal();

}  // namespace korva
