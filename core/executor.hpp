#pragma once
// The threaded-code executor: the instruction pointer, the run-time cells the
// compiler places in code, and the calls by which the interpreter and word
// routines run a code field.
#include <cstdint>
#include <vector>

#include "core/state.hpp"

namespace korva {

// Instruction pointer and current code field at once; 0 means stop.
extern Addr instruction_pointer;

// Executor cells made at start-up (8-byte blocks in the language's memory).
extern Addr finish_cell;
extern Addr finish_code_field;
extern Addr jump_cell;
extern Addr branch_cell;
extern Addr check_branch_cell;
extern Addr loop_start_cell;
extern Addr loop_test_cell;
extern Addr loop_next_cell;
extern Addr number_literal_cell;
extern Addr text_literal_cell;
extern Addr rich_literal_cell;
extern Addr simple_literal_cell;
extern Addr var_literal_cell;

// Code pointers (routine numbers) of the kinds of code field.
extern std::int32_t colon_code;
extern std::int32_t primitive_code;
extern std::int32_t variable_code;
extern std::int32_t stack_variable_code;

// The code field that the per-character converter runs for each character.
extern Addr char_converter_word;

void make_executor_cells();

void run_colon_definition();
void run_primitive();
void run_variable();
void run_stack_variable();
void finish_definition();

// True when word 0 at `cell` names a routine (code fields, the executor's
// own cells, and word 1 of a built-in's field, which holds its routine).
bool holds_routine_number(Addr cell);
// True when `cf` is a code field a word can be run through: a built-in's
// field in the word table or the code field of a definition's or variable's
// block. Every call through an address a program gave is checked by it.
bool is_code_field(Addr cf);

// Runs a word from the outer interpreter: return stack at rest, then the
// routine of its code field.
void run_code_field(Addr cf);
// A word routine runs another word (no simple-stack window). Anything but a
// code field is refused with a message and the abort.
void nested_call(Addr cf);

// Code blocks of definitions and variables, so resumes can be checked.
void register_code_block(Addr block, std::uint32_t bytes);
bool inside_live_code(Addr position);
// Forgets a block given back (a definition dropped by a session reset).
void unregister_code_block(Addr block);
// Starts of every registered block, for a session reset.
std::vector<Addr> registered_code_blocks();

// Pops the caller's position and resumes it.
void resume_caller();

// The executor's note of which block each return entry lies in is dropped
// (blocks were registered or given back).
void forget_return_blocks();

}  // namespace korva
