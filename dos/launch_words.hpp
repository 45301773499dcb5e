#pragma once
// Pieces the launch words share.

namespace korva {

// Text colour and background from their globals.
void restore_console_colours();
// Cursor shape from `solid_cursor`: solid when set, else normal.
void restore_cursor_shape();
// Prints the text and a newline, unpaced.
void put_line(const char* s);
// Waits, with everything printed so far shown first.
void pause_ms(int ms);

}  // namespace korva
