#pragma once
// Declarations of every built-in word's routine. Each subsystem defines the
// routines of its own words; the table in word_table.cpp registers them in
// their fixed order.

namespace korva {

#define KORVA_ROUTINE(routine, name) void routine();
#include "core/word_routines.inc"
#undef KORVA_ROUTINE

}  // namespace korva
