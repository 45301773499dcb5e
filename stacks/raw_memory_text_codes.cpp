// Two texts combined byte by byte: the longer text keeps its length and takes
// the result in its first bytes, the shorter one is dropped.
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"

namespace korva {

namespace {

// ( a b -- c ): holder byte k := op(holder byte k, operand byte k) for k up
// to the shorter length; the holder is the longer text, a when equal.
template <typename Op>
void combine_codes(Op op) {
  if (!main_has(2)) return;
  const Addr a = main_slot(main_depth - 1);
  const Addr b = main_slot(main_depth);
  const bool b_holds = main_item(1)[0] > main_item(2)[0];
  std::uint8_t* holder = main_item(b_holds ? 1 : 2);
  const std::uint8_t* operand = main_item(b_holds ? 2 : 1);
  for (std::uint32_t k = 1; k <= operand[0]; ++k)
    holder[k] = static_cast<std::uint8_t>(op(holder[k], operand[k]));
  if (a != b) lang::release(b_holds ? a : b);  // one text in two slots stays
  --main_depth;
  set_main_slot(main_depth, b_holds ? b : a);
}

}  // namespace

void word_addcodes() {
  combine_codes([](unsigned h, unsigned o) { return h + o; });
}
void word_subcodes() {
  combine_codes([](unsigned h, unsigned o) { return h - o; });
}
void word_mulcodes() {
  combine_codes([](unsigned h, unsigned o) { return h * o; });
}
void word_divcodes() {
  combine_codes([](unsigned h, unsigned o) { return h / (o == 0 ? 1u : o); });
}

}  // namespace korva
