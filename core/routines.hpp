#pragma once
// The table of C++ routines that code fields name. Word 0 of a code field in
// the language's memory holds a routine number, never a machine address; the
// executor looks the number up here and so can tell a real code field from
// any other data before it calls anything.
#include <cstdint>

namespace korva {

using Routine = void (*)();

// Numbers carry a tag in their high bits so that ordinary data is unlikely
// to pass for a code field.
inline constexpr std::int32_t kRoutineTag = 0x7E000000;

// The routine's number, registering it on first use.
std::int32_t routine_number(Routine r);
// The routine a number names, or nullptr when it names none.
Routine routine_at(std::int32_t number);

// Routines of words that work on the value stacks only: called from compiled
// code they need neither a return-stack entry nor the instruction pointer.
void mark_quiet_routine(Routine r);
bool is_quiet_routine(Routine r);

}  // namespace korva
