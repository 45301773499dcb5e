#pragma once
// The built-in words: names, code fields and compile-time flags, filled once
// at start-up in a fixed order. Built-in word i has funcnum -i.
#include <array>
#include <cstdint>

#include "core/state.hpp"

namespace korva {

inline constexpr std::int32_t kBuiltinSlots = 1500;

extern std::int32_t builtin_count;
extern std::array<Addr, kBuiltinSlots + 2> builtin_names;  // counted texts
extern Addr builtin_code_fields;                           // code fields, 8 bytes each
extern std::array<std::uint8_t, kBuiltinSlots + 8> builtin_compile_flags;

// Warp address (code field) of built-in word i.
inline Addr builtin_code_field(std::int32_t i) { return builtin_code_fields + 8u * static_cast<Addr>(i); }
// True when `a` is the code field of one of the built-in words.
inline bool is_builtin_code_field(Addr a) {
  if (builtin_count < 1 || a < builtin_code_field(1) || a > builtin_code_field(builtin_count)) return false;
  return (a - builtin_code_fields) % 8u == 0;
}
const std::uint8_t* builtin_name(std::int32_t i);

void register_builtin_words();

// Lookups of a text already in lower case: index of the first built-in
// found, or the funcnum of the newest definition; -1 when none.
std::int32_t find_builtin(const std::uint8_t* lowered);
std::int32_t find_definition(const std::uint8_t* lowered);

// The index of definition names kept for find_definition: definition k got
// its name (its entry is the newest), lost it (the newest entry is given
// up), or every definition is gone.
void name_definition(std::int32_t k, const std::uint8_t* lowered);
void unname_newest_definition(std::int32_t k);
void unname_all_definitions();

}  // namespace korva
