#pragma once
// Run state shared by every subsystem: the five stacks with their depths, the
// run flag and the other process-wide globals. Everything here is allocated
// once at start-up and lives until the program ends.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/lang_memory.hpp"
#include "text/text_primitives.hpp"

namespace korva {

using lang::Addr;

// Capacities. Slot 0 of every stack exists but never holds an item.
inline constexpr std::int32_t kMainSlots = 2224;
inline constexpr std::int32_t kRichSlots = 1112;
inline constexpr std::int32_t kVarSlots = 2224;
inline constexpr std::int32_t kSimpleSlots = 10001;
inline constexpr std::int32_t kReturnSlots = 1113;
inline constexpr std::int32_t kModeCodeSlots = 680;
// Highest depths a push may reach.
inline constexpr std::int32_t kMainMax = kMainSlots - 1;
inline constexpr std::int32_t kRichMax = kRichSlots - 1;
inline constexpr std::int32_t kVarMax = kVarSlots - 1;
inline constexpr std::int32_t kSimpleMax = kSimpleSlots - 1;
inline constexpr std::int32_t kReturnMax = kReturnSlots - 1;

// Main stack: its slot table lives in the language's memory (programs can
// reach it through getmem), each slot holding the address of a text block.
extern Addr main_slot_table;
extern std::int32_t main_depth;

extern std::array<std::int32_t, kSimpleSlots> simple_cells;
extern std::int32_t simple_depth;
extern std::array<double, kRichSlots> rich_cells;
extern std::int32_t rich_depth;
extern std::array<std::int32_t, kVarSlots> var_cells;
extern std::int32_t var_depth;
extern std::array<Addr, kReturnSlots> return_cells;
extern std::int32_t return_depth;
extern std::array<std::int32_t, kModeCodeSlots> mode_code_cells;
extern std::int32_t mode_code_depth;

// Run flag and the end-of-run choices.
extern std::int32_t keep_running;
extern std::int32_t end_into_menu;
extern std::int32_t end_into_batch;
extern std::int32_t end_into_restart;

// Loader pacing.
extern std::int32_t loader_echo;
extern std::int32_t loader_fast;
extern std::int32_t loader_pause_ms;

// Constants of the real-number words.
inline constexpr double kDegreesPerRadian = 57.29577951307855;
inline constexpr double kTenthDegreesPerRadian = 572.9577951307855;
inline constexpr double kRoundedHalfPi = 1.570796326795;
inline constexpr double kRoundedPi = 3.14159265359;

// Comma lists.
extern std::int32_t comma_list_count;

// Text blocks handed out by slots hold a text whole, as a holder does.
inline constexpr std::uint32_t kTextSpan = kTextHolder;

// The longest short text. A text block is its length + 3 bytes (the count,
// the characters, the final 0 and a spare byte), so a text of up to 13
// characters fills one 16-byte granule: it is pushed, replaced and added to
// in place, with one 16-byte copy.
inline constexpr int kShortTextMax = 13;
static_assert(static_cast<std::uint32_t>(kShortTextMax) + 3 == 1u << lang::kGranuleBits);

// Host view of the text at `a`. An address that is not inside the language's
// memory gives an empty scratch text, so a slot a program poked never
// reaches outside the region.
std::uint8_t* text_outside();
// The same for reading only.
inline const std::uint8_t* text_for_reading(Addr a) {
  const std::uint32_t off = a - lang::kBias;  // wraps far out below the region
  if (off > lang::kSize - kTextSpan) return text_outside();
  return lang::region_base() + off;
}
inline std::uint8_t* text_at(Addr a) {
  const std::uint32_t off = a - lang::kBias;  // wraps far out below the region
  if (off > lang::kSize - kTextSpan) return text_outside();
  std::uint8_t* p = lang::region_base() + off;
  // Words change a text in place only within its length, so only that much
  // of the span may land on code (a slot a program pointed there).
  if (lang::detail::touches_code(off, p[0] + 2u)) ++lang::detail::code_writes;
  return p;
}

// The slot table's cells on the host (the table itself is the block main_slot_table,
// which a program may read and write as any other).
extern std::uint8_t* main_slot_cells;

// Address held by main-stack slot i (1 = bottom); 0 for a slot the table lacks.
inline Addr main_slot(std::int32_t i) {
  if (static_cast<std::uint32_t>(i) >= static_cast<std::uint32_t>(kMainSlots) || !main_slot_cells) return 0;
  Addr a;
  std::memcpy(&a, main_slot_cells + 4u * static_cast<std::uint32_t>(i), 4);
  return a;
}
inline void set_main_slot(std::int32_t i, Addr a) {
  if (static_cast<std::uint32_t>(i) >= static_cast<std::uint32_t>(kMainSlots) || !main_slot_cells) return;
  std::memcpy(main_slot_cells + 4u * static_cast<std::uint32_t>(i), &a, 4);
}
// Item k from the top (1 = top) as a counted text.
inline std::uint8_t* main_item(std::int32_t k) { return text_at(main_slot(main_depth - k + 1)); }
inline const std::uint8_t* read_item(std::int32_t k) { return text_for_reading(main_slot(main_depth - k + 1)); }

// Depth checks used at the top of every word.
inline bool main_has(std::int32_t n) { return main_depth >= n; }
inline bool simple_has(std::int32_t n) { return simple_depth >= n; }
inline bool rich_has(std::int32_t n) { return rich_depth >= n; }
inline bool var_has(std::int32_t n) { return var_depth >= n; }

// Pushes that stop at capacity instead of writing past a stack's end.
bool simple_push(std::int32_t v);
bool rich_push(double v);
bool var_push(std::int32_t v);

// Allocates the stacks and tables once.
void allocate_run_state();

}  // namespace korva
