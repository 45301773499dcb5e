// What %free, freemem and the picture buffer's free give back: a program's
// own block whatever it holds, never a block the environment runs on.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/routines.hpp"
#include "core/session_reset.hpp"
#include "core/state.hpp"
#include "core/word_table.hpp"
#include "stacks/array_cells.hpp"

namespace {

TEST(ProgramBlocks, AreToldByWhatTheyAreNotByWhatTheyHold) {
  korva::session_start();
  // A program's block whose first word holds what a code field or one of
  // the executor's cells holds is still the program's.
  for (const std::int32_t first_word :
       {0, korva::colon_code, korva::primitive_code, korva::variable_code, korva::kRoutineTag | 1}) {
    const lang::Addr a = lang::alloc(48);
    lang::wr32(a, first_word);
    korva::release_program_block(a);
    EXPECT_FALSE(lang::is_live_block(a)) << "a block holding " << first_word << " was kept";
  }
  for (const lang::Addr a : {korva::finish_cell, korva::finish_code_field, korva::jump_cell, korva::text_literal_cell,
                             korva::loop_next_cell, korva::main_slot_table, korva::builtin_code_fields,
                             korva::compile_buffer}) {
    korva::release_program_block(a);
    EXPECT_TRUE(lang::is_live_block(a)) << "the environment's block at " << a << " was given back";
  }
}

}  // namespace
