#pragma once
// The program-text loader: reading a program text line by line into the
// interpreter, its pacing and history, and the report of an aborted load.
#include <cstdint>

namespace korva {

extern std::int32_t compiledoc_active;
extern std::int32_t compiledoclinenr;
extern std::int32_t prev_autostartnr;
extern std::uint8_t actualcompileddocline[258];
extern std::uint8_t justcompileddocline2[258];
extern std::uint8_t justcompileddocline3[258];
extern std::uint8_t compiledocname[258];
extern std::uint8_t cname[258];

// Starts loading the program text named in `cname` (".TXT" is added).
void compiledoc_start();
// Puts the next line of the load into `textline`; false when there is none
// this time (the load may have ended).
bool compiledoc_nextline();
// Ends the load.
void compiledoc_complete();
// The loader's previous and current character and line length, reset.
void reset_loader_characters();

}  // namespace korva
