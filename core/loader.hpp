#pragma once
// The program-text loader: reading a program text line by line into the
// interpreter, its echo and pacing, the keys that pause or stop it, and the
// history the abort report shows.
#include <cstdint>

#include "text/text_primitives.hpp"

namespace korva {

// -1 while a text is being loaded, 0 otherwise.
extern std::int32_t load_active;
// Number of the current line (from 1); 0 right after opening, -1 when idle.
extern std::int32_t load_line_number;
// Funcnum of the newest `autostart` when the load began, and the one to run
// when it ends (-1: none).
extern std::int32_t autostart_before_load;
extern std::int32_t autostart_to_run;
// The current line and the two before it (counted texts).
extern std::uint8_t load_line[kTextHolder];
extern std::uint8_t load_line_before[kTextHolder];
extern std::uint8_t load_line_before_that[kTextHolder];
// Name of the text being loaded, and of the one to load next.
extern std::uint8_t load_name[kTextHolder];
extern std::uint8_t next_load_name[kTextHolder];

// A line of a program text holds at most this many characters; a longer one
// is read in pieces.
inline constexpr int kLoaderLineMax = 255;

// Starts loading the program text named in `next_load_name` (".TXT" is added).
void start_load();
// Puts the next line of the load into `text_line`; false when there is none
// this time (the load may have ended).
bool next_load_line();
// Ends the load.
void end_load();
// Ends the load as the end of its file does: `text_line` becomes "autostart"
// when the load made a new one, else empty.
void end_load_at_end_of_text();
// The loader's previous and current character and line length, reset.
void reset_loader_characters();

}  // namespace korva
