#pragma once
// The threaded-code executor: the instruction pointer, the run-time cells the
// compiler places in code, and the calls by which the interpreter and word
// routines run a code field.
#include <cstdint>
#include <vector>

#include "core/state.hpp"

namespace korva {

// Instruction pointer and current code field at once; 0 means stop.
extern Addr performingaddress;

// Executor cells made at start-up (8-byte blocks in the language's memory).
extern Addr finishaddress;
extern Addr a_finishfunction;
extern Addr condomsaregood;
extern Addr lovers_maybe_func;
extern Addr lovers_onwards_func;
extern Addr lovers_for1_func;
extern Addr lovers_for2_func;
extern Addr lovers_next_func;
extern Addr lovers_number_func;
extern Addr lovers_string_func;
extern Addr lovers_rich_num_func;
extern Addr lovers_simple_num_func;
extern Addr lovers_var_num_func;

// Code pointers (routine numbers) of the kinds of code field.
extern std::int32_t startaddress;
extern std::int32_t start_proc_prim;
extern std::int32_t var_proc_prim;
extern std::int32_t stkvar_proc_prim;

// The code field that the per-character converter runs for each character.
extern Addr p21r_tantra;

void make_executor_cells();

void startprocedure();
void startprocedure_primitive();
void varprocedure_primitive();
void stkvarprocedure_primitive();
void finishprocedure();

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
