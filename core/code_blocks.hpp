#pragma once
// Code blocks of definitions and variables, and the checked form in which the
// executor runs them. Every word of a block is decoded into a step: what its
// cell does, with its operands read and its jump target checked. A block is
// decoded when it first runs, and again before it runs whenever a write has
// landed on code since (the language memory counts such writes), so no
// changed cell runs unchecked.
//
// The code checker makes two forms of step: the plain ones, one per cell as
// the cell's routine would run it, and the fast ones (simple-stack words run
// in place, a short literal run with the add or sub behind it, quiet calls of
// words that touch only the value stacks, and the step of a loop back to its
// test). Both leave the stacks, the return-stack slot above the top included,
// as the plain call of each cell does. KORVA_PLAIN_STEPS=1 in the
// environment at start-up makes only plain steps, so the two can be compared.
#include <cstdint>
#include <memory>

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

// One step. The executor goes to `label` at once, and every step stores
// `position` above the top of the return stack.
struct CodeStep {
  const void* label = nullptr;  // where the executor runs the step
  Addr position = 0;            // of the cell itself
  union {
    std::int32_t value;  // simple_number, var_number; refuse: the cell's word
    Addr field;          // call_builtin, call_other: the code field called
    std::uint32_t cells; // text, literal_add, literal_sub: the words it takes, its own cell included
  };
  union {
    // jump, loop_next, loop_back, test, loop_test: the target step, null
    // when the target is no cell of the block.
    const CodeStep* to;
    Routine routine;    // the calls of routines, and the simple-stack steps
    CodeBlock* callee;  // call_definition
    double real;        // rich_number
    struct {
      std::uint32_t start;  // of its counted text in the block's texts
      std::int32_t number;  // the literal read by the integer rule
    } text;                 // text, literal_add, literal_sub
  };
  CodeStep() : value(0), routine(nullptr) {}
};
static_assert(sizeof(CodeStep) == 24);

struct CodeBlock {
  // Word 0 of a block is no cell and word 1 its code field: the steps begin
  // with the first cell. A resume or jump to either is no cell of the block.
  static constexpr std::uint32_t kFirstCell = 2;

  Addr start = 0;
  std::uint32_t words = 0;  // kFirstCell at least
  // The count of writes to code when the steps were last decoded; 0 before
  // the first decoding (the count is above 0 once any block is registered).
  std::uint64_t checked_at = 0;
  // One step per word from the first cell on, and one more past the end.
  // Made by the first decoding and decoded again in place, so a running
  // executor's pointer into them stays good; a block registered again at the
  // same start is a new CodeBlock (the old one lives on while an executor
  // runs, as it may be in it).
  std::unique_ptr<CodeStep[]> steps;
  // The literals' counted texts, each with its final 0 and zeros up to 16
  // bytes at least.
  std::unique_ptr<std::uint8_t[]> texts;
  std::uint32_t text_bytes = 0;

  bool is_current() const { return checked_at == lang::code_writes(); }
  Addr position(std::uint32_t index) const { return start + 4u * index; }
  // The step of word `index` (kFirstCell to words), and the other way round.
  CodeStep* step(std::uint32_t index) const { return steps.get() + (index - kFirstCell); }
  std::uint32_t index_of(const CodeStep* s) const { return kFirstCell + static_cast<std::uint32_t>(s - steps.get()); }
  bool holds(const CodeStep* s) const { return steps && s >= steps.get() && s <= step(words); }
};

// Decodes every word of the block again.
void check_code_block(CodeBlock& block);
inline void keep_checked(CodeBlock& block) {
  if (!block.is_current()) check_code_block(block);
}

// Reads once at start-up whether the code checker makes only plain steps
// (KORVA_PLAIN_STEPS=1).
void read_step_forms();

// Held by every running executor: blocks registered again or given back in
// the meantime are kept until no executor runs.
class BlocksInUse {
 public:
  BlocksInUse();
  ~BlocksInUse();
  BlocksInUse(const BlocksInUse&) = delete;
  BlocksInUse& operator=(const BlocksInUse&) = delete;
};

// The registered block starting at `start`, or nullptr.
CodeBlock* code_block_at(Addr start);
// The block and word index of a cell position; false when the position is
// no cell of a registered block. The block is checked.
bool locate_cell(Addr position, CodeBlock*& block, std::uint32_t& index);

}  // namespace korva
