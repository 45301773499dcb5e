// Words that copy, drop and rearrange main-stack items without looking inside
// them, and the words that push rows of constant texts. Copies are new blocks;
// moving words shuffle slot pointers only. Pushes stop at the stack's capacity.
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

// ( x_n ... x_1 -- x_n ... x_1 x_n ... x_1 ): item n of the grown stack is
// always the next source, so the copies come out deepest first.
void copy_top_items(std::int32_t n) {
  if (!main_has(n)) return;
  for (std::int32_t i = 0; i < n; ++i) push_counted(read_item(n));
}

// Pushes a copy of item k on top.
void copy_item_to_top(std::int32_t k) {
  if (!main_has(k)) return;
  push_counted(read_item(k));
}

// Pops the index k of an indexed word; true when 1 <= k <= the depth left.
bool pop_index(std::int32_t& k) {
  if (!main_has(2)) return false;
  k = pop_int();
  return k >= 1 && k <= main_depth;
}

// Slot pointers above slot `from` move down by one, ending at the top slot.
void close_gap(std::int32_t from) {
  for (std::int32_t i = from; i < main_depth; ++i) set_main_slot(i, main_slot(i + 1));
}

void push_row(const char* text) {
  if (!main_has(1)) return;
  const std::int32_t k = pop_int();
  for (std::int32_t i = 0; i < k && main_depth < kMainMax; ++i) push_cstring(text);
}

}  // namespace

void word_one() { copy_top_items(1); }
void word_two() { copy_top_items(2); }
void word_three() { copy_top_items(3); }
void word_four() { copy_top_items(4); }
void word_five() { copy_top_items(5); }
void word_six() { copy_top_items(6); }

void word_bridge() { copy_item_to_top(2); }
void word_tantra() { copy_item_to_top(3); }
void word_yantra() { copy_item_to_top(4); }
void word_mantra() { copy_item_to_top(5); }
void word_dhyana() { copy_item_to_top(6); }
void word_purusha() { copy_item_to_top(7); }
void word_nirvana() { copy_item_to_top(8); }

void word_switch() {
  if (!main_has(2)) return;
  const Addr top = main_slot(main_depth);
  set_main_slot(main_depth, main_slot(main_depth - 1));
  set_main_slot(main_depth - 1, top);
}

// ( a b c -- b c a )
void word_angel() {
  if (!main_has(3)) return;
  const Addr third = main_slot(main_depth - 2);
  close_gap(main_depth - 2);
  set_main_slot(main_depth, third);
}

void word_rm() { pop_free(); }

// Forgets the top without freeing its block.
void word_rmgently() {
  if (main_has(1)) --main_depth;
}

void word_pick() {
  std::int32_t k;
  if (pop_index(k)) push_counted(main_item(k));
}

void word_select() {
  std::int32_t k;
  if (!pop_index(k)) return;
  const std::int32_t slot = main_depth - k + 1;
  const Addr kept = main_slot(slot);
  close_gap(slot);
  set_main_slot(main_depth, kept);
}

void word_remove() {
  std::int32_t k;
  if (!pop_index(k)) return;
  const std::int32_t slot = main_depth - k + 1;
  lang::release(main_slot(slot));
  close_gap(slot);
  --main_depth;
}

void word_severalrm() {
  std::int32_t k;
  if (!pop_index(k)) return;
  for (std::int32_t i = 0; i < k; ++i) pop_free();
}

void word_tops() { push_row("1"); }
void word_os() { push_row("0"); }

}  // namespace korva
