#pragma once
// User definitions: the function table, the compile buffer in which a
// definition is assembled, and the appends the compile words use.
#include <array>
#include <cstdint>

#include "core/state.hpp"

namespace korva {

inline constexpr std::int32_t kFunctionSlots = 11113;
inline constexpr std::int32_t kCompileBufferWords = 10002;

extern std::array<Addr, kFunctionSlots> definition_name_texts;  // counted texts, lower case
extern std::array<Addr, kFunctionSlots> definition_blocks;      // code blocks
extern std::array<std::int32_t, kFunctionSlots> definition_sizes;
extern std::array<std::uint8_t, kFunctionSlots + 6> definition_compile_flags;
extern std::int32_t newest_definition;
extern std::int32_t compile_mode;

// The compile buffer lives in the language's memory; its index is the
// position of the last word written.
extern Addr compile_buffer;
extern std::int32_t compile_index;

void allocate_compiler_tables();

// Appends one word (ignored once the buffer is full; the interpreter then
// reports the overflow).
void compile_append(std::int32_t word);
void compile_append_real(double x);
std::int32_t compile_position();
// Word at a buffer position, and a patch of one.
std::int32_t compiled_word(std::int32_t position);
void patch_compiled(std::int32_t position, std::int32_t word);
// True once an append found the buffer full (cleared when reported).
bool take_compile_overflow();

void compile_builtin_call(std::int32_t index);
// False, with nothing appended, when definition `funcnum` has no code to
// call (only the definition being compiled may call its own block-to-be).
bool compile_definition_call(std::int32_t funcnum);
void compile_number_literal(const std::uint8_t* word);
void compile_stack_literal(std::int32_t funcnum, const std::uint8_t* word);
// Reports a word that cannot be compiled and aborts the definition.
void refuse_to_compile(const std::uint8_t* word);

// Opens definition entry k for the name in `next_word_lowered`; false when the
// table is full (reported and aborted).
bool open_definition_entry();
// Gives up the newest definition (its slot is reused).
void forget_newest_definition();

// Name hook of //sublime.
void take_definition_name();

// Pending state of the four labels (index 1..4), cleared for every definition.
extern std::array<std::int32_t, 5> label_position;
extern std::array<std::int32_t, 5> label_pending_forward;

// Name of user definition k as a counted text.
const std::uint8_t* definition_name(std::int32_t k);

}  // namespace korva
