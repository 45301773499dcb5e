#pragma once
// Code blocks of definitions and variables, and the checked form in which the
// executor runs them. Every word of a block is decoded once into a step: what
// its cell does, with its operands read and its jump target checked. A block
// is checked again before it runs whenever a write has landed on code since
// (the language memory counts such writes), so no changed cell runs unchecked.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/routines.hpp"
#include "core/state.hpp"

namespace korva {

enum class Step : std::uint8_t {
  finish,           // the finish cell: back to the caller
  call_builtin,     // an ordinary built-in word: its routine
  call_quiet,       // a built-in word that works on the value stacks only
  call_definition,  // a colon definition: its block
  call_other,       // any other code field: its routine, as the executor always ran it
  jump,             // operand: byte offset from the cell
  loop_next,        // counter + 1, then as jump
  test,             // pops a flag; "y" goes on behind the operand
  loop_start,       // limit from the main stack, counter 1
  loop_test,        // counter above limit: leave the loop
  loop_back,        // loop_next whose target is the loop's test, run as one step
  text,             // pushes a text literal
  simple_number,
  var_number,
  rich_number,
  // The commonest simple-stack words, run in place with the effect their
  // routines have in the raised window.
  simple_add,
  simple_sub,
  simple_mul,
  simple_drop,
  simple_dup,
  simple_over,
  simple_swap,
  simple_inc,
  simple_dec,
  // A short text literal with the add or sub behind it, run as one.
  literal_add,
  literal_sub,
  refuse,           // the cell names no code field
  past_end,         // the cell or its operands lie beyond the block
};

struct CodeBlock;

struct CodeStep {
  const void* label = nullptr;  // where the executor runs the step
  Step step = Step::past_end;
  // text: the number of cells it takes; numbers: the value; calls: the code
  // field; refuse: the cell's word.
  std::int32_t arg = 0;
  Addr position = 0;  // of the cell itself
  std::int32_t number = 0;  // text: the literal read by the integer rule
  union {
    // jump, loop_next, loop_back, test, loop_test: the target step, null
    // when the target is no cell of the block.
    const CodeStep* to;
    Routine routine;         // the calls, and the simple-stack steps
    CodeBlock* callee;       // call_definition
    double real;             // rich_number
    struct {
      std::uint32_t start;   // offset in the block's literal texts
      std::uint32_t length;
    } text;
  };
  CodeStep() : routine(nullptr) {}
};

struct CodeBlock {
  Addr start = 0;
  std::uint32_t words = 0;
  // The count of writes to code when the steps were last decoded.
  std::uint64_t checked_at = 0;
  // One step per word, and one more past the end; never reallocated, so a
  // running executor's pointer into it stays good.
  std::unique_ptr<CodeStep[]> steps;
  std::vector<std::uint8_t> texts;  // counted texts of the literals, in whole granules

  bool is_current() const { return checked_at == lang::code_writes(); }
  Addr position(std::uint32_t index) const { return start + 4u * index; }
};

// Decodes every word of the block again.
void check_code_block(CodeBlock& block);
inline void keep_checked(CodeBlock& block) {
  if (!block.is_current()) check_code_block(block);
}

// The registered block starting at `start`, or nullptr.
CodeBlock* code_block_at(Addr start);
// The block and word index of a cell position; false when the position is
// no word boundary inside a registered block. The block is checked.
bool locate_cell(Addr position, CodeBlock*& block, std::uint32_t& index);

// What the executor's primitive routine `r` does as a step; Step::call_other
// for every other routine.
Step primitive_step(Routine r);
// The step that runs a short text literal followed by the step `next`.
Step short_literal_step(const CodeStep& next);
// Gives the step its kind and the executor's label for that kind.
void set_step(CodeStep& s, Step kind);
// The step that runs the quiet word routine `r` in place; Step::call_quiet
// for those called as routines.
Step quiet_step(Routine r);

}  // namespace korva
