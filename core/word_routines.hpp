#pragma once
// Declarations of every built-in word's routine, read from the vocabulary.
// Each subsystem defines the routines of its own words; the table in
// word_table.cpp registers them in their fixed order. (A routine registered
// under two names is declared twice, which is allowed.)

namespace korva {

#define KORVA_WORD(index, name, routine, kind) void routine();
#include "core/vocabulary.inc"
#undef KORVA_WORD

}  // namespace korva
