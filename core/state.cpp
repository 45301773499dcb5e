#include "core/state.hpp"

namespace korva {

Addr strstk = 0;
std::int32_t morenow = 0;
std::array<std::int32_t, kSimpleSlots> simplestk{};
std::int32_t simplestkptr = 0;
std::array<double, kRichSlots> richstk{};
std::int32_t richstkptr = 0;
std::array<std::int32_t, kVarSlots> varstk{};
std::int32_t varstkptr = 0;
std::array<Addr, kReturnSlots> returnstack{};
std::int32_t returnstackptr = 1;
std::array<std::int32_t, kModeCodeSlots> tesnistk{};
std::int32_t tesnistkptr = 0;

std::int32_t domorenow = -1;
std::int32_t wantstogotou = 0;
std::int32_t wantstogotob = 0;
std::int32_t r_called = 0;

std::int32_t viscomp = 0;
std::int32_t compfast = -1;
std::int32_t comppausedalittle = 30;

std::int32_t commalistcounter = 0;

std::uint8_t* main_slot_cells = nullptr;

std::uint8_t* text_outside() {
  static std::uint8_t outside[kTextSpan];
  outside[0] = 0;
  return outside;
}

bool simple_push(std::int32_t v) {
  if (simplestkptr >= kSimpleMax) return false;
  simplestk[static_cast<std::size_t>(++simplestkptr)] = v;
  return true;
}

bool rich_push(double v) {
  if (richstkptr >= kRichMax) return false;
  richstk[static_cast<std::size_t>(++richstkptr)] = v;
  return true;
}

bool var_push(std::int32_t v) {
  if (varstkptr >= kVarMax) return false;
  varstk[static_cast<std::size_t>(++varstkptr)] = v;
  return true;
}

void allocate_run_state() {
  if (strstk == 0) strstk = lang::alloc_zeroed(4u * kMainSlots);
  main_slot_cells = lang::host(strstk, 4u * kMainSlots);
}

}  // namespace korva
