// The numbered slots of the simple stack: slot K is item K, counted from the
// depth as the word finds it, so inside compiled code the eleven slots are
// the call's own window that the executor opened above the caller's items.
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/cell_stack.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

void read_slot(std::int32_t k) {
  auto s = simple_stack();
  push_int(s.has(k) ? s.item(k) : 0);
}

void store_slot(std::int32_t k) {
  if (!main_has(1)) return;
  auto s = simple_stack();
  s.store_deepening(k, 1);  // deepen before popping, as the stack grows first
  s.item(k) = pop_int();
}

void add_to_slot(std::int32_t k, std::int32_t d) {
  auto s = simple_stack();
  if (s.has(k)) s.item(k) = wrap_add(s.item(k), d);
}

// Slots 1..k onto the main stack, slot 1 first, so slot k ends on top.
void slots_to_main(std::int32_t k) {
  auto s = simple_stack();
  if (!s.has(k) || main_depth > kMainMax - k) return;
  for (std::int32_t i = 1; i <= k; ++i) push_int(s.item(i));
}

// The top text goes to slot k, the next to slot k - 1, ... down to slot 1.
void main_to_slots(std::int32_t k) {
  auto s = simple_stack();
  if (!s.has(k) || !main_has(k)) return;
  for (std::int32_t i = k; i >= 1; --i) s.item(i) = pop_int();
}

std::int32_t slot(std::int32_t k) { return simple_stack().item(k); }
void set_slot(std::int32_t k, std::int32_t v) { simple_stack().item(k) = v; }

}  // namespace

#define KORVA_SLOT_WORDS(K)                   \
  void word_n##K() { read_slot(K); }          \
  void word_greater_n##K() { store_slot(K); } \
  void word_incn##K() { add_to_slot(K, 1); }  \
  void word_decn##K() { add_to_slot(K, -1); }
KORVA_SLOT_WORDS(1)
KORVA_SLOT_WORDS(2)
KORVA_SLOT_WORDS(3)
KORVA_SLOT_WORDS(4)
KORVA_SLOT_WORDS(5)
KORVA_SLOT_WORDS(6)
KORVA_SLOT_WORDS(7)
KORVA_SLOT_WORDS(8)
KORVA_SLOT_WORDS(9)
KORVA_SLOT_WORDS(10)
KORVA_SLOT_WORDS(11)
#undef KORVA_SLOT_WORDS

void word_inc4n1() { add_to_slot(1, 4); }

#define KORVA_BLOCK_WORDS(K)                           \
  void word_slots##K##_greater() { slots_to_main(K); } \
  void word_greater_slots##K() { main_to_slots(K); }
KORVA_BLOCK_WORDS(3)
KORVA_BLOCK_WORDS(4)
KORVA_BLOCK_WORDS(5)
KORVA_BLOCK_WORDS(6)
KORVA_BLOCK_WORDS(7)
KORVA_BLOCK_WORDS(8)
KORVA_BLOCK_WORDS(9)
KORVA_BLOCK_WORDS(10)
KORVA_BLOCK_WORDS(11)
#undef KORVA_BLOCK_WORDS

// Each reads its right-hand slots before writing the left-hand one.
void word_simpleaddsub() {
  if (!simple_has(7)) return;
  const std::int32_t s1 = slot(1), s3 = slot(3);
  set_slot(5, wrap_add(s1, s3));
  set_slot(7, wrap_sub(s3, s1));
}

void word_simplemul() {
  if (!simple_has(7)) return;
  set_slot(7, wrap_mul(slot(3), slot(5)));
}

void word_simpleaddadd() {
  if (!simple_has(6)) return;
  std::int32_t sum = 0;
  for (std::int32_t k = 1; k <= 5; ++k) sum = wrap_add(sum, slot(k));
  set_slot(6, sum);
}

// Slot 8, not slot 4, is the fourth term: programs rely on it.
void word_simplesubs() {
  if (!simple_has(8)) return;
  std::int32_t r = slot(1);
  for (std::int32_t k : {2, 3, 8, 5}) r = wrap_sub(r, slot(k));
  set_slot(6, r);
}

}  // namespace korva
