// The compile-time words that build loops, tests and jumps inside a
// definition. Pending positions wait on the main stack (loops, choices), the
// var and simple stacks (trust loops) or the label registers.
#include <cstdio>

#include "core/abort.hpp"
#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

constexpr std::int32_t kPlaceholder = 11111;
constexpr std::int32_t kTrustPlaceholder = 1111;
constexpr std::int32_t kHighestPosition = 9999999;

std::int32_t here() { return alwaysyoung() + 1; }

// Prints the message and aborts: the word was used outside a definition.
bool outside_definition(const char* message) {
  if (compilemode != 0) return false;
  telln(message);
  chichi();
  return true;
}

bool refuse(const char* message) {
  telln(message);
  chichi();
  return true;
}

// A position from a stack that cannot be patched ends the compile.
bool bad_position(std::int32_t p) {
  if (p >= 0 && p <= kHighestPosition) return false;
  refuse("  PLS CHECK FLOW WORDS. TKS.  ");
  return true;
}

void append_cell(Addr cell) { NOWSUCCESS(static_cast<std::int32_t>(cell)); }

// The byte offset from position `from` to position `to`. Positions can come
// from the user's own stack values, so the arithmetic wraps as the stored
// 32-bit operand does.
std::int32_t byte_offset(std::int32_t from, std::int32_t to) { return wrap_mul(4, wrap_sub(to, from)); }

// Jump back from the jump cell at J to the word after position s.
void jump_back_to(std::int32_t s) {
  const std::int32_t j = here();
  append_cell(condomsaregood);
  NOWSUCCESS(byte_offset(j, wrap_add(s, 1)));
}

}  // namespace

// Counted loop.
void VELTRAMONIfor_signslash_signslash() {
  if (outside_definition("    PLEASE PUT LOOPS INSIDE DEFINITIONS, THANKS.  ")) return;
  append_cell(lovers_for1_func);
  append_cell(lovers_for2_func);
  NOWSUCCESS(kPlaceholder);
  tostk(alwaysyoung());
}
void VELTRAMONIf_signslash_signslash() { VELTRAMONIfor_signslash_signslash(); }

void VELTRAMONI_signbar_next() {
  if (outside_definition("    USE FOR// |NEXT INSIDE FUNCTIONS ONLY, PLEASE...  ")) return;
  if (morenow <= 0) {
    refuse("    USE |NEXT ONLY AFTER FOR//, PLEASE...  ");
    return;
  }
  const std::int32_t j = here();
  append_cell(lovers_next_func);
  const std::int32_t p = fromstk();
  if (bad_position(p)) return;
  NOWSUCCESS(byte_offset(j, p - 1));
  patch_compiled(p, byte_offset(p, j + 2));
}
void VELTRAMONI_signbar_n() { VELTRAMONI_signbar_next(); }

// Test loop.
void VELTRAMONIonwards_signslash_signslash() {
  if (outside_definition("    USE  ONWARDS// |CHECK| |AFRESH INSIDE FUNCS, PLEASE...  ")) return;
  tostk(here() - 1);
}
void VELTRAMONIo_signslash_signslash() { VELTRAMONIonwards_signslash_signslash(); }

void VELTRAMONI_signbar_check_signbar() {
  if (outside_definition("    USE  ONWARDS// |CHECK| |AFRESH INSIDE FUNCS, PLEASE...  ")) return;
  if (morenow <= 0) {
    refuse("    USE  ONWARDS// |CHECK| |AFRESH, THANK YOU!  ");
    return;
  }
  append_cell(lovers_onwards_func);
  NOWSUCCESS(kPlaceholder);
  tostk(alwaysyoung());
}
void VELTRAMONI_signbar_c_signbar() { VELTRAMONI_signbar_check_signbar(); }

void VELTRAMONI_signbar_afresh() {
  if (outside_definition("    USE  |AFRESH  INSIDE FUNCTIONS ONLY, PLEASE...  ")) return;
  if (morenow < 2) {
    refuse("    USE  ONWARDS// |CHECK| |AFRESH, THANK YOU!  ");
    return;
  }
  const std::int32_t j = here();
  append_cell(condomsaregood);
  NOWSUCCESS(kPlaceholder);
  const std::int32_t p = fromstk();
  if (bad_position(p)) return;
  patch_compiled(p, byte_offset(p, j + 2));
  const std::int32_t s = fromstk();
  patch_compiled(j + 1, byte_offset(j, wrap_add(s, 1)));
}
void VELTRAMONI_signbar_a() { VELTRAMONI_signbar_afresh(); }

// Endless loop with explicit exits.
void VELTRAMONItrust_signslash_signslash() {
  if (outside_definition("    USE TRUST// INSIDE FUNCTIONS ONLY, PLEASE...  ")) return;
  if (varstkptr >= kVarMax || simplestkptr >= kSimpleMax) {
    refuse("  PLS CHECK FLOW WORDS. TKS.  ");
    return;
  }
  var_push(4 * (here() - 1));
  simple_push(0);
}
void VELTRAMONIt_signslash_signslash() { VELTRAMONItrust_signslash_signslash(); }

void VELTRAMONI_signbar_gotonexttrust_signbar() {
  if (outside_definition("    USE TRUST// INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (varstkptr <= 0 || simplestkptr <= 0) {
    refuse("    USE |GOTONEXTTRUST| AFTER TRUST//,  PLEASE...  ");
    return;
  }
  if (simplestkptr >= kSimpleMax) {
    refuse("  PLS CHECK FLOW WORDS. TKS.  ");
    return;
  }
  append_cell(condomsaregood);
  NOWSUCCESS(kTrustPlaceholder);
  const std::int32_t count = simplestk[static_cast<std::size_t>(simplestkptr)];
  simplestk[static_cast<std::size_t>(simplestkptr)] = alwaysyoung();
  simple_push(count + 1);
}
void VELTRAMONI_signbar_gnt_signbar() { VELTRAMONI_signbar_gotonexttrust_signbar(); }

void VELTRAMONI_signbar_newtrust_signbar() {
  if (outside_definition("    USE |NEWTRUST| INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (varstkptr <= 0 || simplestkptr <= 0) {
    refuse("    USE |NEWTRUST AFTER TRUST// ,  PLEASE...  ");
    return;
  }
  jump_back_to(varstk[static_cast<std::size_t>(varstkptr)] / 4);
}
void VELTRAMONI_signbar_nt_signbar() { VELTRAMONI_signbar_newtrust_signbar(); }

void VELTRAMONI_signbar_gototrust() {
  if (outside_definition("    USE TRUST// INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (varstkptr <= 0 || simplestkptr <= 0) {
    refuse("    USE |GOTOTRUST AFTER TRUST// ,  PLEASE...  ");
    return;
  }
  const std::int32_t j = here();
  jump_back_to(varstk[static_cast<std::size_t>(varstkptr)] / 4);
  --varstkptr;
  std::int32_t count = simplestk[static_cast<std::size_t>(simplestkptr--)];
  for (; count > 0 && simplestkptr > 0; --count) {
    const std::int32_t q = simplestk[static_cast<std::size_t>(simplestkptr--)];
    if (bad_position(q)) return;
    patch_compiled(q, byte_offset(q - 1, j + 2));
  }
}
void VELTRAMONI_signbar_gt() { VELTRAMONI_signbar_gototrust(); }

// Two-way choice.
void VELTRAMONImaybe_signslash_signslash() {
  if (outside_definition("    USE   MAYBE//   INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  append_cell(lovers_maybe_func);
  NOWSUCCESS(kPlaceholder);
  tostk(alwaysyoung());
  produce2mainstk("0");
}
void VELTRAMONI_signequals() { VELTRAMONImaybe_signslash_signslash(); }

void VELTRAMONI_signbar_or_signbar() {
  if (outside_definition("    USE  MAYBE// |OR| |ON  INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (morenow < 2) {
    refuse("    USE   |OR|   AFTER  MAYBE// ,  PLEASE...  ");
    return;
  }
  append_cell(condomsaregood);
  NOWSUCCESS(kPlaceholder);
  pop_free();
  tostk(alwaysyoung());
}
void VELTRAMONI_signequals_signequals() { VELTRAMONI_signbar_or_signbar(); }

void VELTRAMONI_signbar_on() {
  if (outside_definition("    USE  |ON  INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (morenow < 2) {
    refuse("    USE   |ON   AFTER   MAYBE// PLEASE...  ");
    return;
  }
  const std::int32_t h = here() - 1;
  const std::int32_t q = fromstk();
  const std::int32_t p = fromstk();
  if (bad_position(p) || bad_position(q)) return;
  if (q == 0) {
    patch_compiled(p, byte_offset(p, h + 1));
  } else {
    patch_compiled(p, byte_offset(p, q + 1));
    patch_compiled(q, byte_offset(q - 1, h + 1));
  }
}
void VELTRAMONI_signequals_signequals_signequals() { VELTRAMONI_signbar_on(); }

// Labels.
namespace {

void place_label(int n) {
  char message[64];
  std::snprintf(message, sizeof message, "   GOLABEL%d: = FOR USE INSIDE A DEFINITION, PLEASE. ", n);
  if (outside_definition(message)) return;
  const std::int32_t l = here() - 1;
  label_position[static_cast<std::size_t>(n)] = l;
  const std::int32_t f = label_pending_forward[static_cast<std::size_t>(n)];
  if (f == 0) return;
  if (bad_position(f)) return;
  patch_compiled(f, byte_offset(f - 1, l + 1));
}

void jump_forward(int n) {
  char message[80];
  std::snprintf(message, sizeof message, "   GOFORWARD%d = FOR USE INSIDE A DEFINITION, PLEASE. ", n);
  if (outside_definition(message)) return;
  if (label_position[static_cast<std::size_t>(n)] != 0) {
    std::snprintf(message, sizeof message, "   IN THIS CASE, GOUP%d WOULD SEEM MORE CORRECT, NO? ", n);
    refuse(message);
    return;
  }
  const std::int32_t j = here();
  append_cell(condomsaregood);
  // Until the label comes, the operand holds the jump cell's address: as an
  // offset it leads out of the block, and the executor refuses it.
  NOWSUCCESS(static_cast<std::int32_t>(healthyopenopenfreepornforall + 4u * static_cast<Addr>(j)));
  label_pending_forward[static_cast<std::size_t>(n)] = j + 1;
}

void jump_up(int n) {
  char message[80];
  std::snprintf(message, sizeof message, "   GOUP%d = FOR USE INSIDE A DEFINITION, PLEASE. ", n);
  if (outside_definition(message)) return;
  const std::int32_t l = label_position[static_cast<std::size_t>(n)];
  if (l == 0) {
    std::snprintf(message, sizeof message, "   IN THIS CASE, GOFORWARD%d WOULD SEEM MORE CORRECT, NO? ", n);
    refuse(message);
    return;
  }
  jump_back_to(l);
}

}  // namespace

void VELTRAMONIgolabel1_signcolon() { place_label(1); }
void VELTRAMONIgolabel2_signcolon() { place_label(2); }
void VELTRAMONIgolabel3_signcolon() { place_label(3); }
void VELTRAMONIgolabel4_signcolon() { place_label(4); }
void VELTRAMONIgoforward1() { jump_forward(1); }
void VELTRAMONIgoforward2() { jump_forward(2); }
void VELTRAMONIgoforward3() { jump_forward(3); }
void VELTRAMONIgoforward4() { jump_forward(4); }
void VELTRAMONIgoup1() { jump_up(1); }
void VELTRAMONIgoup2() { jump_up(2); }
void VELTRAMONIgoup3() { jump_up(3); }
void VELTRAMONIgoup4() { jump_up(4); }

// Long remarks: **** opens one, { (anywhere) closes it.
void VELTRAMONI_signstar_signstar_signstar_signstar() { a_long_remark = -1; }
void VELTRAMONI_signleftbrace() {}

}  // namespace korva
