#pragma once
// The line being interpreted, the word just cut from it, the remark flags and
// the one-shot hook that takes the next word instead of the interpreter.
#include <cstdint>

namespace korva {

using WordHook = void (*)();

extern std::uint8_t textline[258];
extern std::int32_t currentpos_intextline;
extern std::uint8_t nextword[258];
extern std::uint8_t nextwordcf[258];
extern std::int32_t a_remark;
extern std::int32_t a_long_remark;
extern std::int32_t a_long_remark_with_file_saving;
extern WordHook nextword_highproc;

// The empty hook: no hook set.
void naturiststrand();
inline bool hook_pending() { return nextword_highproc != naturiststrand; }

}  // namespace korva
