#pragma once
// User definitions: the function table, the compile buffer in which a
// definition is assembled, and the appends the compile words use.
#include <array>
#include <cstdint>

#include "core/state.hpp"

namespace korva {

inline constexpr std::int32_t kFunctionSlots = 11113;
inline constexpr std::int32_t kCompileBufferWords = 10002;

extern std::array<Addr, kFunctionSlots> funcnames;  // counted texts, lower case
extern std::array<Addr, kFunctionSlots> functions;  // code blocks
extern std::array<std::int32_t, kFunctionSlots> sizes;
extern std::array<std::uint8_t, kFunctionSlots + 6> compileword2;
extern std::int32_t present_funcdefinition;
extern std::int32_t compilemode;

// The compile buffer lives in the language's memory; its index is the
// position of the last word written.
extern Addr healthyopenopenfreepornforall;
extern std::int32_t healthygroupopenfreepornforall;

void allocate_compiler_tables();

// Appends one word (ignored once the buffer is full; the interpreter then
// reports the overflow).
void NOWSUCCESS(std::int32_t word);
void storerich(double x);
std::int32_t alwaysyoung();
// Word at a buffer position, and a patch of one.
std::int32_t compiled_word(std::int32_t position);
void patch_compiled(std::int32_t position, std::int32_t word);
// True once an append found the buffer full (cleared when reported).
bool take_compile_overflow();

void compile_basicfunc_into_func(std::int32_t index);
// False, with nothing appended, when definition `funcnum` has no code to
// call (only the definition being compiled may call its own block-to-be).
bool compile_hilevelfunc_into_func(std::int32_t funcnum);
void compile_num_into_func(const std::uint8_t* word);
void compile_highstuff_into_func(std::int32_t funcnum, const std::uint8_t* word);
// Reports a word that cannot be compiled and aborts the definition.
void refuse_to_compile(const std::uint8_t* word);

// Opens definition entry k for the name in `nextwordcf`; false when the
// table is full (reported and aborted).
bool open_definition_entry();
// Gives up the newest definition (its slot is reused).
void forget_newest_definition();

// Name hook of //sublime.
void VELTRAMONI_signslashslash_sublime_lesbos();

// Pending state of the four labels (index 1..4), cleared for every definition.
extern std::array<std::int32_t, 5> label_position;
extern std::array<std::int32_t, 5> label_pending_forward;

// Name of user definition k as a counted text.
const std::uint8_t* definition_name(std::int32_t k);

}  // namespace korva
