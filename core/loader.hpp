#pragma once
// The program-text loader: reading a program text line by line into the
// interpreter, its echo and pacing, the keys that pause or stop it, and the
// history the abort report shows.
#include <cstdint>

namespace korva {

// -1 while a text is being loaded, 0 otherwise.
extern std::int32_t compiledoc_active;
// Number of the current line (from 1); 0 right after opening, -1 when idle.
extern std::int32_t compiledoclinenr;
// Funcnum of the newest `autostart` when the load began, and the one to run
// when it ends (-1: none).
extern std::int32_t prev_autostartnr;
extern std::int32_t autostartnr;
// The current line and the two before it (counted texts).
extern std::uint8_t actualcompileddocline[258];
extern std::uint8_t justcompileddocline2[258];
extern std::uint8_t justcompileddocline3[258];
// Name of the text being loaded, and of the one to load next.
extern std::uint8_t compiledocname[258];
extern std::uint8_t cname[258];

// A line of a program text holds at most this many characters; a longer one
// is read in pieces.
inline constexpr int kLoaderLineMax = 255;

// Starts loading the program text named in `cname` (".TXT" is added).
void compiledoc_start();
// Puts the next line of the load into `textline`; false when there is none
// this time (the load may have ended).
bool compiledoc_nextline();
// Ends the load.
void compiledoc_complete();
// Ends the load as the end of its file does: `textline` becomes "autostart"
// when the load made a new one, else empty.
void compiledoc_end_of_text();
// The loader's previous and current character and line length, reset.
void reset_loader_characters();

}  // namespace korva
