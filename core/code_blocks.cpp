#include "core/code_blocks.hpp"

#include <map>

#include "core/executor.hpp"
#include "core/word_table.hpp"
#include "stacks/number_text.hpp"

namespace korva {

namespace {

std::map<Addr, std::unique_ptr<CodeBlock>>& blocks() {  // by start
  static std::map<Addr, std::unique_ptr<CodeBlock>> all;
  return all;
}

CodeBlock* last_located = nullptr;  // resumes mostly land in one block

// The block holding `position`, or nullptr.
CodeBlock* block_holding(Addr position) {
  if (last_located && position - last_located->start < 4u * last_located->words) return last_located;
  auto& all = blocks();
  auto it = all.upper_bound(position);
  if (it == all.begin()) return nullptr;
  --it;
  CodeBlock* b = it->second.get();
  if (position - b->start >= 4u * b->words) return nullptr;
  last_located = b;
  return b;
}

bool is_executor_cell(Addr w) {
  for (const Addr cell :
       {jump_cell, branch_cell, check_branch_cell, loop_start_cell, loop_test_cell, loop_next_cell, number_literal_cell,
        text_literal_cell, rich_literal_cell, simple_literal_cell, var_literal_cell})
    if (w == cell) return true;
  return false;
}

class Decoder {
 public:
  explicit Decoder(CodeBlock& b) : b_(b) {}

  CodeStep cell(std::uint32_t i) {
    CodeStep s;
    if (i >= b_.words) return s;  // past_end
    const auto w = static_cast<Addr>(word(i));
    if (w == finish_cell) {
      s.step = Step::finish;
      return s;
    }
    const Routine r = routine_at(lang::rd32(w));
    if (is_executor_cell(w)) {
      if (!r) return refused(w);
      const Step kind = primitive_step(r);
      if (kind == Step::call_other) return called(Step::call_other, w, r);
      return primitive(kind, i);
    }
    if (!is_code_field(w)) return refused(w);
    if (r == run_primitive) {
      const Routine own = routine_at(lang::rd32(w + 4));
      if (own && is_quiet_routine(own)) return called(quiet_step(own), w, own);
      return called(Step::call_builtin, w, own ? own : finish_definition);
    }
    if (r == run_colon_definition) {
      if (CodeBlock* callee = code_block_at(w - 4)) {
        s.step = Step::call_definition;
        s.arg = static_cast<std::int32_t>(w);
        s.callee = callee;
        return s;
      }
    }
    return called(Step::call_other, w, r);
  }

 private:
  std::int32_t word(std::uint32_t i) const { return lang::rd32(b_.position(i)); }

  static CodeStep refused(Addr w) {
    CodeStep s;
    s.step = Step::refuse;
    s.arg = static_cast<std::int32_t>(w);
    return s;
  }

  static CodeStep called(Step kind, Addr w, Routine r) {
    CodeStep s;
    s.step = kind;
    s.arg = static_cast<std::int32_t>(w);
    s.routine = r;
    return s;
  }

  // The step of the cell that `to` names, or null when it is no cell of the
  // block (a placeholder of an unfinished flow word always leads out).
  const CodeStep* target(Addr to) const {
    const Addr from_start = to - b_.start;
    if (from_start % 4u != 0) return nullptr;
    const Addr index = from_start / 4u;
    return index >= 1 && index < b_.words ? &b_.steps[index] : nullptr;
  }

  CodeStep primitive(Step kind, std::uint32_t i) {
    CodeStep s;
    const std::uint32_t operands = kind == Step::loop_start ? 0 : kind == Step::rich_number ? 2 : 1;
    if (static_cast<std::uint64_t>(i) + operands >= b_.words) return s;  // past_end
    s.step = kind;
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
        if (behind > b_.words) return CodeStep{};  // past_end
        const auto kept = static_cast<std::uint32_t>(length > 250 ? 250 : length);
        s.arg = static_cast<std::int32_t>(behind - i);  // steps to go on by
        // Kept as a counted text with its final 0, padded with zeros to
        // whole granules, so a short one is pushed as one 16-byte copy.
        s.text.start = static_cast<std::uint32_t>(b_.texts.size());
        s.text.length = kept;
        b_.texts.push_back(static_cast<std::uint8_t>(kept));
        for (std::uint32_t k = 0; k < kept; ++k) b_.texts.push_back(static_cast<std::uint8_t>(word(i + 2 + k) & 0xFF));
        b_.texts.resize((b_.texts.size() + 1 + 15) / 16 * 16, 0);
        s.number = text_to_int(&b_.texts[s.text.start]);
        break;
      }
      case Step::simple_number:
      case Step::var_number:
        s.arg = operand;
        break;
      case Step::rich_number:
        s.real = lang::rdf64(here + 4);
        break;
      default:
        break;
    }
    return s;
  }

  CodeBlock& b_;
};

}  // namespace

void check_code_block(CodeBlock& block) {
  block.texts.clear();
  Decoder decoder(block);
  for (std::uint32_t i = 0; i <= block.words; ++i) {
    block.steps[i] = decoder.cell(i);
    block.steps[i].position = block.position(i);
  }
  // A loop's step back to its test runs the test at once; a short literal
  // may run with the step behind it.
  for (std::uint32_t i = 0; i <= block.words; ++i) {
    CodeStep& s = block.steps[i];
    Step kind = s.step;
    if (kind == Step::loop_next && s.to && s.to->step == Step::loop_test) kind = Step::loop_back;
    if (kind == Step::text && s.text.length <= 13) kind = short_literal_step(block.steps[i + static_cast<std::uint32_t>(s.arg)]);
    set_step(s, kind);
  }
  block.checked_at = lang::code_writes();
}

CodeBlock* code_block_at(Addr start) {
  auto& all = blocks();
  const auto it = all.find(start);
  return it == all.end() ? nullptr : it->second.get();
}

bool locate_cell(Addr position, CodeBlock*& block, std::uint32_t& index) {
  CodeBlock* b = block_holding(position);
  if (!b || (position - b->start) % 4u != 0) return false;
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
  auto& slot = blocks()[start];
  if (slot) {
    forget_return_blocks();  // notes may point into the steps replaced here
  } else {
    slot = std::make_unique<CodeBlock>();
  }
  CodeBlock& b = *slot;
  b.start = start;
  b.words = bytes / 4;
  b.steps = std::make_unique<CodeStep[]>(b.words + 1);
  last_located = nullptr;
  lang::mark_code(start, bytes);  // counts as a write: every block is checked again
  check_code_block(b);
}

bool inside_live_code(Addr position) { return block_holding(position) != nullptr; }

void unregister_code_block(Addr start) {
  auto& all = blocks();
  const auto it = all.find(start);
  if (it == all.end()) return;
  lang::unmark_code(start, 4u * it->second->words);
  all.erase(it);
  last_located = nullptr;
  forget_return_blocks();
}

std::vector<Addr> registered_code_blocks() {
  std::vector<Addr> starts;
  for (const auto& [start, block] : blocks()) starts.push_back(start);
  return starts;
}

}  // namespace korva
