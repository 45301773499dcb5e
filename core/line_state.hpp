#pragma once
// The line being interpreted, the word just cut from it, the remark flags and
// the one-shot hook that takes the next word instead of the interpreter.
#include <cstdint>

#include "text/text_primitives.hpp"

namespace korva {

using WordHook = void (*)();

extern std::uint8_t text_line[kTextHolder];
extern std::int32_t line_position;
extern std::uint8_t next_word[kTextHolder];
extern std::uint8_t next_word_lowered[kTextHolder];
extern std::int32_t in_remark;
extern std::int32_t in_long_remark;
extern std::int32_t in_saved_long_remark;
extern WordHook next_word_hook;

// The empty hook: no hook set.
void no_word_hook();
inline bool hook_pending() { return next_word_hook != no_word_hook; }

}  // namespace korva
