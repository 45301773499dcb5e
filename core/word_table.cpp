#include "core/word_table.hpp"

#include <cstring>

#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/routines.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

std::int32_t amount_in_names = 0;
std::array<Addr, basics + 2> names{};
Addr hypercbasics = 0;
std::array<std::uint8_t, basics + 8> compileword{};

namespace {

enum class Kind { ORDINARY, COMPILE_TIME, PRIMITIVE };

void enter(const char* name, void (*routine)(), Kind kind) {
  if (hypercbasics == 0) hypercbasics = lang::alloc_zeroed(8u * (basics + 1));
  if (amount_in_names >= basics) return;  // the table holds no more
  const std::size_t len = std::strlen(name);
  const Addr block = lang::alloc(static_cast<std::uint32_t>(len) + 4);
  std::uint8_t* p = lang::host(block, static_cast<std::uint32_t>(len) + 4);
  p[0] = static_cast<std::uint8_t>(len);
  std::memcpy(p + 1, name, len);
  p[len + 1] = 0;
  const std::int32_t i = ++amount_in_names;
  const Addr cf = builtin_code_field(i);
  if (kind == Kind::PRIMITIVE) {
    lang::wr32(cf, routine_number(routine));
  } else {
    lang::wr32(cf, start_proc_prim);
    lang::wr32(cf + 4, routine_number(routine));
  }
  compileword[static_cast<std::size_t>(i)] = kind == Kind::COMPILE_TIME ? 1 : 0;
  names[static_cast<std::size_t>(i)] = block;
  if (amount_in_names >= basics) {
    telln("basics recharging");
    xgetch();
  }
}

bool same_text(const std::uint8_t* a, const std::uint8_t* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

}  // namespace

void not_built_yet() {}

const std::uint8_t* builtin_name(std::int32_t i) { return text_at(names[static_cast<std::size_t>(i)]); }

void superactivenuditynow(const char* name, void (*routine)()) { enter(name, routine, Kind::ORDINARY); }
void orgasm(const char* name, void (*routine)()) { enter(name, routine, Kind::COMPILE_TIME); }

void initialize_hyperc() {
  amount_in_names = 0;
#define KORVA_WORD(index, name, routine, kind) enter(name, routine, Kind::kind);
#include "core/vocabulary.inc"
#undef KORVA_WORD
}

std::int32_t find_builtin(const std::uint8_t* lowered) {
  for (std::int32_t i = 1; i <= amount_in_names; ++i)
    if (same_text(builtin_name(i), lowered)) return i;
  return -1;
}

std::int32_t find_definition(const std::uint8_t* lowered) {
  for (std::int32_t k = present_funcdefinition; k >= 1; --k)
    if (same_text(definition_name(k), lowered)) return k;
  return -1;
}

std::int32_t match1(const std::uint8_t* text) {
  std::uint8_t lowered[258];
  strtolowercase(text, lowered);
  return find_builtin(lowered);
}

std::int32_t match2(const std::uint8_t* text) {
  std::uint8_t lowered[258];
  strtolowercase(text, lowered);
  return find_definition(lowered);
}

}  // namespace korva
