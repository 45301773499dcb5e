#pragma once
// Names to numbers, for the lookups of the outer interpreter: an
// open-addressed hash table over a copy of each name, kept outside the
// language memory. Numbers are entered and taken out like a stack; a name
// entered again hides the number it had, which is found again once the newer
// entry is taken out. Compact on purpose: a program text may make thousands
// of definitions, and each costs a few bytes here.
#include <cstdint>
#include <string_view>
#include <vector>

namespace korva {

class NameIndex {
 public:
  // Keeps room for `entries` names of `name_bytes` characters in all, so
  // that no copying happens below those sizes (room that is never used is
  // never touched).
  void reserve(std::size_t entries, std::size_t name_bytes);
  void clear();

  // Enters `name` (at most 255 characters) for `number`, over any older entry of it.
  void add(std::string_view name, std::int32_t number);
  // The number of the newest entry of `name`; -1 when it has none.
  std::int32_t find(std::string_view name) const;
  // Takes out the newest entry when it is the one for `number`.
  void remove_newest(std::int32_t number);

 private:
  struct Entry {
    std::uint32_t name_start;  // of its length byte in names_
    std::int32_t number;
    std::int32_t hidden;  // the older entry of the same name, -1 for none
  };
  static std::uint32_t hash(std::string_view name);
  std::string_view name_of(const Entry& e) const;
  // The slot that holds `name`, or the empty slot where it would go.
  std::size_t slot_of(std::string_view name) const;
  void grow();

  std::vector<char> names_;           // a length byte and the characters, per entry
  std::vector<Entry> entries_;        // oldest first
  std::vector<std::int32_t> slots_;   // entry index + 1 per slot; 0 is empty
};

}  // namespace korva
