/*
 * Gives each routine a number, the tag combined with its index in a table, and turns such a number
 * back into the routine; a separate set holds the quiet ones.
 */
#include "core/routines.hpp"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korva {
namespace {
std::vector<Routine>& table() {
  static std::vector<Routine> t;
  return t;
}
std::unordered_map<Routine, std::int32_t>& numbers() {
  static std::unordered_map<Routine, std::int32_t> n;
  return n;
}
}  // namespace

std::int32_t routine_number(Routine r) {
  auto it = numbers().find(r);
  if (it != numbers().end()) return it->second;
  // The third routine registered gets 0x7E000002. Entries are only appended, so a number once
  // given out keeps naming the same routine.
  const auto n = kRoutineTag | static_cast<std::int32_t>(table().size());
  table().push_back(r);
  numbers().emplace(r, n);
  return n;
}

namespace {
std::unordered_set<Routine>& quiet() {
  static std::unordered_set<Routine> q;
  return q;
}
}  // namespace

void mark_quiet_routine(Routine r) { quiet().insert(r); }
bool is_quiet_routine(Routine r) { return quiet().contains(r); }

Routine routine_at(std::int32_t number) {
  // The high byte must equal the tag; the low 24 bits are then checked against the table size, so
  // an unregistered index gives nullptr.
  if ((number & static_cast<std::int32_t>(0xFF000000u)) != kRoutineTag) return nullptr;
  const auto i = static_cast<std::size_t>(number & 0x00FFFFFF);
  return i < table().size() ? table()[i] : nullptr;
}

}  // namespace korva
