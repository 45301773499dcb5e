#include "core/name_index.hpp"

namespace korva {

void NameIndex::reserve(std::size_t entries, std::size_t name_bytes) {
  entries_.reserve(entries);
  names_.reserve(name_bytes);
}

void NameIndex::clear() {
  names_.clear();
  entries_.clear();
  slots_.clear();
}

std::uint32_t NameIndex::hash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a: names are short
  for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

std::string_view NameIndex::name_of(const Entry& e) const {
  const char* p = names_.data() + e.name_start;
  return {p + 1, static_cast<std::uint8_t>(p[0])};
}

std::size_t NameIndex::slot_of(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = hash(name) & mask;
  while (slots_[s] != 0 && name_of(entries_[static_cast<std::size_t>(slots_[s] - 1)]) != name) s = (s + 1) & mask;
  return s;
}

// Doubles the table (kept at most three quarters full) and enters again the
// newest entry of every name.
void NameIndex::grow() {
  slots_.assign(slots_.empty() ? 64 : 2 * slots_.size(), 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) slots_[slot_of(name_of(entries_[i]))] = static_cast<std::int32_t>(i + 1);
}

void NameIndex::add(std::string_view name, std::int32_t number) {
  if (name.size() > 255) name = name.substr(0, 255);
  if (4 * (entries_.size() + 1) > 3 * slots_.size()) grow();
  const auto start = static_cast<std::uint32_t>(names_.size());
  names_.push_back(static_cast<char>(name.size()));
  names_.insert(names_.end(), name.begin(), name.end());
  const std::size_t s = slot_of(name);
  entries_.push_back(Entry{start, number, slots_[s] - 1});
  slots_[s] = static_cast<std::int32_t>(entries_.size());
}

std::int32_t NameIndex::find(std::string_view name) const {
  if (slots_.empty()) return -1;
  const std::int32_t e = slots_[slot_of(name)];
  return e != 0 ? entries_[static_cast<std::size_t>(e - 1)].number : -1;
}

void NameIndex::remove_newest(std::int32_t number) {
  if (entries_.empty() || entries_.back().number != number) return;
  const Entry newest = entries_.back();
  std::size_t s = slot_of(name_of(newest));
  if (newest.hidden >= 0) {
    slots_[s] = newest.hidden + 1;
  } else {
    // Empties the slot, moving back every later entry of the run of full
    // slots whose home lies at or before the gap, so no search stops short.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (s + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
      const std::size_t home = hash(name_of(entries_[static_cast<std::size_t>(slots_[next] - 1)])) & mask;
      if (((next - home) & mask) >= ((next - s) & mask)) {
        slots_[s] = slots_[next];
        s = next;
      }
    }
    slots_[s] = 0;
  }
  names_.resize(newest.name_start);
  entries_.pop_back();
}

}  // namespace korva
