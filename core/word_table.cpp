#include "core/word_table.hpp"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/routines.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

std::int32_t builtin_count = 0;
std::array<Addr, kBuiltinSlots + 2> builtin_names{};
Addr builtin_code_fields = 0;
std::array<std::uint8_t, kBuiltinSlots + 8> builtin_compile_flags{};

namespace {

std::string_view text_view(const std::uint8_t* counted) {
  return {reinterpret_cast<const char*>(counted + 1), counted[0]};
}

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

// Built-in names to the first index that bears them: a fixed open-addressed
// table over a copy of the names kept outside the language memory, filled at
// start-up without an allocation per name.
class BuiltinNames {
 public:
  void clear() {
    slots_.fill(0);
    text_.clear();
    text_.reserve(16384);
  }
  // A later entry of a name already in the table is reached by none.
  void add(std::string_view name, std::int32_t index) {
    if (index < 1 || index > kBuiltinSlots) return;
    const std::size_t s = slot_of(name);
    if (slots_[s] != 0) return;
    starts_[static_cast<std::size_t>(index)] = static_cast<std::uint32_t>(text_.size());
    lengths_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(name.size());
    text_.append(name);
    slots_[s] = static_cast<std::int16_t>(index);
  }
  std::int32_t find(std::string_view name) const {
    const std::int16_t index = slots_[slot_of(name)];
    return index != 0 ? index : -1;
  }

 private:
  static constexpr std::size_t kSlots = 4096;  // a power of two well above the capacity
  // The slot holding `name`, or the empty slot where it would go.
  std::size_t slot_of(std::string_view name) const {
    std::uint32_t hash = 2166136261u;  // FNV-1a: names are short
    for (const char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    std::size_t s = hash & (kSlots - 1);
    while (slots_[s] != 0 && name_at(slots_[s]) != name) s = (s + 1) & (kSlots - 1);
    return s;
  }
  std::string_view name_at(std::int16_t index) const {
    const auto i = static_cast<std::size_t>(index);
    return {text_.data() + starts_[i], lengths_[i]};
  }
  std::array<std::int16_t, kSlots> slots_{};
  std::array<std::uint32_t, kBuiltinSlots + 2> starts_{};
  std::array<std::uint8_t, kBuiltinSlots + 2> lengths_{};
  std::string text_;
};

BuiltinNames& builtin_index() {
  static BuiltinNames index;
  return index;
}

// Definition names to the funcnums that bear them, oldest first, and the
// name each funcnum was entered under.
struct DefinitionNames {
  NameMap<std::vector<std::int32_t>> funcnums;
  std::vector<std::string> name_of;
};
DefinitionNames& definition_names() {
  static DefinitionNames names_seen;
  return names_seen;
}

enum class Kind { ORDINARY, QUIET, COMPILE_TIME, PRIMITIVE };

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
  builtin_index().add(std::string_view(name, len), i);
  if (builtin_count >= kBuiltinSlots) {
    print_line("basics recharging");
    wait_key();
  }
}

}  // namespace

const std::uint8_t* builtin_name(std::int32_t i) { return text_at(builtin_names[static_cast<std::size_t>(i)]); }

void register_word(const char* name, void (*routine)()) { enter(name, routine, Kind::ORDINARY); }
void register_compile_time_word(const char* name, void (*routine)()) { enter(name, routine, Kind::COMPILE_TIME); }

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

std::int32_t find_definition(const std::uint8_t* lowered) {
  const auto& index = definition_names().funcnums;
  const auto it = index.find(text_view(lowered));
  return it == index.end() || it->second.empty() ? -1 : it->second.back();
}

void name_definition(std::int32_t k, const std::uint8_t* lowered) {
  auto& names_seen = definition_names();
  const auto ks = static_cast<std::size_t>(k);
  if (names_seen.name_of.size() <= ks) names_seen.name_of.resize(ks + 1);
  std::string name(text_view(lowered));
  auto it = names_seen.funcnums.find(name);
  if (it == names_seen.funcnums.end()) it = names_seen.funcnums.emplace(name, std::vector<std::int32_t>{}).first;
  it->second.push_back(k);
  names_seen.name_of[ks] = std::move(name);
}

void unname_newest_definition(std::int32_t k) {
  auto& names_seen = definition_names();
  const auto ks = static_cast<std::size_t>(k);
  if (ks >= names_seen.name_of.size()) return;
  const auto it = names_seen.funcnums.find(names_seen.name_of[ks]);
  if (it != names_seen.funcnums.end()) {
    if (!it->second.empty() && it->second.back() == k) it->second.pop_back();
    if (it->second.empty()) names_seen.funcnums.erase(it);
  }
  names_seen.name_of[ks].clear();
}

void unname_all_definitions() {
  definition_names().funcnums.clear();
  definition_names().name_of.clear();
}

std::int32_t look_up_builtin(const std::uint8_t* text) {
  std::uint8_t lowered[258];
  lower_text(text, lowered);
  return find_builtin(lowered);
}

std::int32_t look_up_definition(const std::uint8_t* text) {
  std::uint8_t lowered[258];
  lower_text(text, lowered);
  return find_definition(lowered);
}

}  // namespace korva
