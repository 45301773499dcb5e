#include "core/word_table.hpp"

#include <cstring>
#include <iterator>
#include <string_view>

#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/name_index.hpp"
#include "core/routines.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

std::int32_t builtin_count = 0;
std::array<Addr, kBuiltinSlots + 2> builtin_names{};
Addr builtin_code_fields = 0;
std::array<std::uint8_t, kBuiltinSlots + 8> builtin_compile_flags{};

namespace {

std::string_view text_view(const std::uint8_t* counted) {
  return {reinterpret_cast<const char*>(counted + 1), counted[0]};
}

// Built-in names to the first index that bears them (a later entry of a
// name already there is reached by none), and definition names to the
// newest funcnum that bears them.
NameIndex& builtin_index() {
  static NameIndex index;
  return index;
}
NameIndex& definition_index() {
  static NameIndex index = [] {
    NameIndex made;
    made.reserve(kFunctionSlots, 16 * static_cast<std::size_t>(kFunctionSlots));
    return made;
  }();
  return index;
}

enum class Kind { ORDINARY, QUIET, COMPILE_TIME, PRIMITIVE };

// A word's funcnum is minus its index, so programs depend on the order of
// the vocabulary: its index column must run 1, 2, 3, ... without a gap, and
// a row moved, lost or doubled does not build.
constexpr std::int32_t kVocabularyIndices[] = {
#define KORVA_WORD(index, name, routine, kind) index,
#include "core/vocabulary.inc"
#undef KORVA_WORD
};
constexpr bool indices_run_in_order() {
  for (std::size_t i = 0; i < std::size(kVocabularyIndices); ++i)
    if (kVocabularyIndices[i] != static_cast<std::int32_t>(i + 1)) return false;
  return true;
}
static_assert(indices_run_in_order(), "core/vocabulary.inc: the index column must run 1, 2, 3, ... without a gap");

void enter(const char* name, void (*routine)(), Kind kind) {
  if (builtin_code_fields == 0) builtin_code_fields = lang::alloc_zeroed(8u * (kBuiltinSlots + 1));
  if (builtin_count >= kBuiltinSlots) return;  // the table holds no more
  const std::size_t len = std::strlen(name);
  const Addr block = lang::alloc(static_cast<std::uint32_t>(len) + 4);
  std::uint8_t* p = lang::host(block, static_cast<std::uint32_t>(len) + 4);
  p[0] = static_cast<std::uint8_t>(len);
  std::memcpy(p + 1, name, len);
  p[len + 1] = 0;
  const std::int32_t i = ++builtin_count;
  const Addr cf = builtin_code_field(i);
  if (kind == Kind::PRIMITIVE) {
    lang::wr32(cf, routine_number(routine));
  } else {
    lang::wr32(cf, primitive_code);
    lang::wr32(cf + 4, routine_number(routine));
  }
  builtin_compile_flags[static_cast<std::size_t>(i)] = kind == Kind::COMPILE_TIME ? 1 : 0;
  if (kind == Kind::QUIET) mark_quiet_routine(routine);
  builtin_names[static_cast<std::size_t>(i)] = block;
  if (builtin_index().find(std::string_view(name, len)) < 0) builtin_index().add(std::string_view(name, len), i);
  if (builtin_count >= kBuiltinSlots) {
    print_line("basics recharging");
    wait_key();
  }
}

}  // namespace

const std::uint8_t* builtin_name(std::int32_t i) { return text_at(builtin_names[static_cast<std::size_t>(i)]); }

void register_builtin_words() {
  builtin_count = 0;
  builtin_index().clear();
#define KORVA_WORD(index, name, routine, kind) enter(name, routine, Kind::kind);
#include "core/vocabulary.inc"
#undef KORVA_WORD
  // The code fields are code: a write to one has the code that calls it checked again.
  lang::mark_code(builtin_code_fields, 8u * (kBuiltinSlots + 1));
}

std::int32_t find_builtin(const std::uint8_t* lowered) { return builtin_index().find(text_view(lowered)); }

std::int32_t find_definition(const std::uint8_t* lowered) { return definition_index().find(text_view(lowered)); }

void name_definition(std::int32_t k, const std::uint8_t* lowered) { definition_index().add(text_view(lowered), k); }

void unname_newest_definition(std::int32_t k) { definition_index().remove_newest(k); }

void unname_all_definitions() { definition_index().clear(); }

}  // namespace korva
