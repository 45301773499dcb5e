#include "core/code_blocks.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/executor.hpp"
#include "core/executor_steps.hpp"
#include "core/invariants.hpp"
#include "core/word_table.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

bool only_plain_steps = false;

// The registered blocks in the order of their starts. The bounds are kept
// beside each block, so a search reads nothing else.
struct Registered {
  Addr start;
  std::uint32_t words;
  std::unique_ptr<CodeBlock> block;
};
std::vector<Registered>& registry() {
  static std::vector<Registered> all = [] {
    std::vector<Registered> made;
    made.reserve(16384);  // room that is never used is never touched
    return made;
  }();
  return all;
}

// Blocks replaced or given back while an executor ran, and how many run.
std::vector<std::unique_ptr<CodeBlock>> retired;
int running_executors = 0;

void retire(std::unique_ptr<CodeBlock> block) {
  if (running_executors > 0) retired.push_back(std::move(block));
}

std::vector<Registered>::iterator first_at_or_after(Addr start) {
  auto& all = registry();
  return std::lower_bound(all.begin(), all.end(), start, [](const Registered& r, Addr a) { return r.start < a; });
}

CodeBlock* last_located = nullptr;  // resumes mostly land in one block

// The block holding `position`, or nullptr.
CodeBlock* block_holding(Addr position) {
  if (last_located && position - last_located->start < 4u * last_located->words) return last_located;
  auto& all = registry();
  auto it = std::upper_bound(all.begin(), all.end(), position, [](Addr a, const Registered& r) { return a < r.start; });
  if (it == all.begin()) return nullptr;
  --it;
  if (position - it->start >= 4u * it->words) return nullptr;
  last_located = it->block.get();
  return last_located;
}

bool is_executor_cell(Addr w) {
  for (const Addr cell :
       {jump_cell, branch_cell, check_branch_cell, loop_start_cell, loop_test_cell, loop_next_cell, number_literal_cell,
        text_literal_cell, rich_literal_cell, simple_literal_cell, var_literal_cell})
    if (w == cell) return true;
  return false;
}

// Decodes the words of one block into its steps, with the kind of each step
// beside it and the literals' texts gathered apart.
class Decoder {
 public:
  Decoder(CodeBlock& b, std::vector<Step>& kinds, std::vector<std::uint8_t>& texts) : b_(b), kinds_(kinds), texts_(texts) {}

  void cell(std::uint32_t i) {
    CodeStep& s = *b_.step(i);
    s = CodeStep{};
    s.position = b_.position(i);
    kinds_[i] = decode(i, s);
  }

 private:
  std::int32_t word(std::uint32_t i) const { return lang::rd32(b_.position(i)); }

  Step decode(std::uint32_t i, CodeStep& s) {
    if (i >= b_.words) return Step::past_end;
    const auto w = static_cast<Addr>(word(i));
    if (w == finish_cell) return Step::finish;
    const Routine r = routine_at(lang::rd32(w));
    if (is_executor_cell(w)) {
      if (!r) return refused(w, s);
      const Step kind = primitive_step(r);
      if (kind == Step::call_other) return called(Step::call_other, w, r, s);
      return primitive(kind, i, s);
    }
    if (!is_code_field(w)) return refused(w, s);
    if (r == run_primitive) {
      const Routine own = routine_at(lang::rd32(w + 4));
      if (own && is_quiet_routine(own) && !only_plain_steps) {
        s.routine = own;
        return quiet_step(own);
      }
      return called(Step::call_builtin, w, own ? own : finish_definition, s);
    }
    if (r == run_colon_definition) {
      if (CodeBlock* callee = code_block_at(w - 4)) {
        s.callee = callee;
        return Step::call_definition;
      }
    }
    return called(Step::call_other, w, r, s);
  }

  static Step refused(Addr w, CodeStep& s) {
    s.value = static_cast<std::int32_t>(w);
    return Step::refuse;
  }

  static Step called(Step kind, Addr w, Routine r, CodeStep& s) {
    s.field = w;
    s.routine = r;
    return kind;
  }

  // The step of the cell that `to` names, or null when it is no cell of the
  // block (a placeholder of an unfinished flow word always leads out).
  const CodeStep* target(Addr to) const {
    const Addr from_start = to - b_.start;
    if (from_start % 4u != 0) return nullptr;
    const Addr index = from_start / 4u;
    return index >= CodeBlock::kFirstCell && index < b_.words ? b_.step(index) : nullptr;
  }

  Step primitive(Step kind, std::uint32_t i, CodeStep& s) {
    const std::uint32_t operands = kind == Step::loop_start ? 0 : kind == Step::rich_number ? 2 : 1;
    if (static_cast<std::uint64_t>(i) + operands >= b_.words) return Step::past_end;
    const Addr here = b_.position(i);
    const std::int32_t operand = operands > 0 ? word(i + 1) : 0;
    switch (kind) {
      case Step::jump:
      case Step::loop_next:  // offsets from the cell itself
        s.to = target(here + static_cast<Addr>(operand));
        break;
      case Step::test:
      case Step::loop_test:  // offsets from the operand
        s.to = target(here + 4 + static_cast<Addr>(operand));
        break;
      case Step::text: {
        const std::uint64_t length = operand < 0 ? 0 : static_cast<std::uint64_t>(operand);
        const std::uint64_t behind = i + 2 + length;
        if (behind > b_.words) return Step::past_end;
        const auto kept = static_cast<std::uint32_t>(length > kTextCap ? kTextCap : length);
        s.cells = static_cast<std::uint32_t>(behind - i);
        // Kept as a counted text with its final 0, padded with zeros to
        // whole granules, so a short one is pushed as one 16-byte copy.
        s.text.start = static_cast<std::uint32_t>(texts_.size());
        texts_.push_back(static_cast<std::uint8_t>(kept));
        for (std::uint32_t k = 0; k < kept; ++k) texts_.push_back(static_cast<std::uint8_t>(word(i + 2 + k) & 0xFF));
        texts_.resize(s.text.start + (kept + 2 + 15) / 16 * 16, 0);
        s.text.number = text_to_int(&texts_[s.text.start]);
        break;
      }
      case Step::simple_number:
      case Step::var_number:
        s.value = operand;
        break;
      case Step::rich_number:
        s.real = lang::rdf64(here + 4);
        break;
      default:
        break;
    }
    return kind;
  }

  CodeBlock& b_;
  std::vector<Step>& kinds_;
  std::vector<std::uint8_t>& texts_;
};

#ifdef KORVA_SANITIZE
// What the executor takes for granted of every decoded block.
void check_decoded(const CodeBlock& block, const std::vector<Step>& kinds) {
  for (std::uint32_t i = CodeBlock::kFirstCell; i <= block.words; ++i) {
    const CodeStep& s = *block.step(i);
    KORVA_INVARIANT(s.position == block.position(i));
    switch (kinds[i]) {
      case Step::jump:
      case Step::loop_next:
      case Step::test:
      case Step::loop_test:
        KORVA_INVARIANT(!s.to || (block.holds(s.to) && s.to != block.step(block.words)));
        break;
      case Step::text:
        KORVA_INVARIANT(i + s.cells <= block.words);
        KORVA_INVARIANT(s.text.start + 16 <= block.text_bytes);
        break;
      case Step::call_definition:
        KORVA_INVARIANT(s.callee != nullptr);
        break;
      default:
        break;
    }
  }
  KORVA_INVARIANT(kinds[block.words] == Step::past_end);
}
#endif

}  // namespace

void read_step_forms() {
  const char* setting = std::getenv("KORVA_PLAIN_STEPS");
  only_plain_steps = setting && setting[0] == '1' && setting[1] == 0;
}

BlocksInUse::BlocksInUse() { ++running_executors; }
BlocksInUse::~BlocksInUse() {
  if (--running_executors == 0) retired.clear();
}

void check_code_block(CodeBlock& block) {
  // The same scratch serves every decoding; a block is decoded completely
  // before the next one is begun.
  static std::vector<Step> kinds;
  static std::vector<std::uint8_t> texts;
  if (!block.steps) block.steps = std::make_unique<CodeStep[]>(block.words + 1 - CodeBlock::kFirstCell);
  kinds.resize(block.words + 1);  // by word index
  texts.clear();
  Decoder decoder(block, kinds, texts);
  for (std::uint32_t i = CodeBlock::kFirstCell; i <= block.words; ++i) decoder.cell(i);
  if (texts.size() != block.text_bytes) {
    block.texts = texts.empty() ? nullptr : std::make_unique<std::uint8_t[]>(texts.size());
    block.text_bytes = static_cast<std::uint32_t>(texts.size());
  }
  if (!texts.empty()) std::memcpy(block.texts.get(), texts.data(), texts.size());
  // A loop's step back to its test runs the test at once; a short literal
  // may run with the step behind it.
  for (std::uint32_t i = CodeBlock::kFirstCell; i <= block.words; ++i) {
    CodeStep& s = *block.step(i);
    Step kind = kinds[i];
    if (!only_plain_steps) {
      if (kind == Step::loop_next && s.to && kinds[block.index_of(s.to)] == Step::loop_test) kind = Step::loop_back;
      if (kind == Step::text && texts[s.text.start] <= kShortTextMax) {
        const std::uint32_t next = i + s.cells;
        kind = short_literal_step(kinds[next], kinds[next] == Step::call_quiet ? block.step(next)->routine : nullptr);
      }
    }
    set_step(s, kind);
  }
#ifdef KORVA_SANITIZE
  check_decoded(block, kinds);
#endif
  block.checked_at = lang::code_writes();
}

CodeBlock* code_block_at(Addr start) {
  const auto it = first_at_or_after(start);
  return it != registry().end() && it->start == start ? it->block.get() : nullptr;
}

bool locate_cell(Addr position, CodeBlock*& block, std::uint32_t& index) {
  CodeBlock* b = block_holding(position);
  if (!b || (position - b->start) % 4u != 0 || (position - b->start) / 4u < CodeBlock::kFirstCell) return false;
  keep_checked(*b);
  block = b;
  index = (position - b->start) / 4u;
  return true;
}

bool is_code_field(Addr cf) {
  if (!holds_routine_number(cf)) return false;
  return is_builtin_code_field(cf) || code_block_at(cf - 4) != nullptr;
}

void register_code_block(Addr start, std::uint32_t bytes) {
  auto block = std::make_unique<CodeBlock>();
  block->start = start;
  block->words = std::max(bytes / 4, CodeBlock::kFirstCell);
  auto it = first_at_or_after(start);
  if (it != registry().end() && it->start == start) {
    forget_return_blocks();  // notes may point into the block replaced here
    retire(std::move(it->block));
    it->words = block->words;
    it->block = std::move(block);
  } else {
    registry().insert(it, Registered{start, block->words, std::move(block)});
  }
  last_located = nullptr;
  // Counts as a write: every block is checked again, this one when it first runs.
  lang::mark_code(start, bytes);
}

bool inside_live_code(Addr position) { return block_holding(position) != nullptr; }

void unregister_code_block(Addr start) {
  const auto it = first_at_or_after(start);
  if (it == registry().end() || it->start != start) return;
  lang::unmark_code(start, 4u * it->words);
  retire(std::move(it->block));
  registry().erase(it);
  last_located = nullptr;
  forget_return_blocks();
}

std::vector<Addr> registered_code_blocks() {
  std::vector<Addr> starts;
  for (const auto& r : registry()) starts.push_back(r.start);
  return starts;
}

}  // namespace korva
