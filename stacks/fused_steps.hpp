#pragma once
// Main-stack steps done in one go, for the integer words and the executor.
// Each leaves the stack, its blocks and the slot above the top as the plain
// pops and pushes it stands for would, without handing a block out and
// taking it back.
#include <cstdint>

namespace korva {

// Pops b and makes the top text a the "%d" text of op(a, b): pop_int, then
// top_int and replace_top_int, in one go when both are short texts.
void combine_top_ints(std::int32_t (*op)(std::int32_t, std::int32_t));
// push_granule_text(literal) and then add, where `value` is the literal by
// the integer rule (a sub adds its negation): done when the text below is
// short and the literal would take a block given back before (whose bytes
// and slot are then left as that push and pop leave them). False, with
// nothing done, otherwise.
bool push_and_add_literal(const std::uint8_t* literal, std::int32_t value);

}  // namespace korva
