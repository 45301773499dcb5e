#include "platform/lang_memory.hpp"

#include <sys/mman.h>

#include <bit>
#include <cstdio>
#include <cstdlib>

namespace lang {
namespace {

// Blocks are handed out in 16-byte granules. Every block given back merges
// with the free blocks beside it, whatever their sizes, so that with nothing
// live the region is one free extent again and a long session does not
// fragment it. The one exception keeps texts, the hot path, fast: blocks of
// the sizes texts take given back are parked as they are, up to kParked of
// each size, and handed out again as they are (those of the shortest texts
// inline); they merge when a request finds no room otherwise.
//
// All bookkeeping lives outside the region, so no program write can make the
// allocator believe in a block that is not there: one byte per granule says
// which granules start a live block (its size in granules, or kLarge), and
// one tag per granule marks the two ends of each free extent and, at a live
// large block's start, its size.
constexpr std::uint32_t kGranule = 1u << kGranuleBits;
constexpr std::uint32_t kLarge = 255;  // a live block of kLarge granules or more; its size is in its tag
constexpr std::uint32_t kFirstGranule = 64 / kGranule;  // offset 0 is never a block
constexpr std::uint32_t kGranules = kSize / kGranule;
// Blocks of each size up to kParkedGranules parked at most (a full main
// stack of texts); more go straight to merging. The longest text, 255
// characters with its count and its end, takes kParkedGranules.
constexpr std::uint32_t kParked = 4096;
constexpr std::uint32_t kParkedGranules = 17;

void* reserve(std::size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    std::fputs("varno234: cannot reserve the language memory\n", stderr);
    std::exit(1);
  }
  return p;
}

// Free extents, merged with their neighbours as they come back, in lists by
// size class: one class per size up to kExactClasses granules, then four
// classes per power of two. A request takes an extent of its own class that
// fits, else one of the next larger class that has any, and splits off the
// rest; it is refused only when no extent is long enough.
class FreeExtents {
 public:
  // Per granule. At the first granule of a free extent `tag` is kStarts and
  // its length, at the last one kEnds and its length (both at once for an
  // extent of one granule), and the extent's list links are at its first
  // granule. At the first granule of a live large block `tag` is its length.
  // Anywhere else the flags are clear.
  struct Tag {
    std::uint32_t tag;
    std::uint32_t prev, next;  // first granules of the neighbours in the list; 0 ends it
  };
  static constexpr std::uint32_t kStarts = 1u << 31;
  static constexpr std::uint32_t kEnds = 1u << 30;
  static constexpr std::uint32_t kLength = kEnds - 1;

  // The tags are reserved for the whole region and committed as used.
  FreeExtents() : tags_(static_cast<Tag*>(reserve(sizeof(Tag) * std::size_t{kGranules}))) {
    insert(kFirstGranule, kGranules - kFirstGranule);
  }

  std::uint32_t live_large_length(std::uint32_t g) const { return tags_[g].tag & kLength; }
  void set_live_large_length(std::uint32_t g, std::uint32_t length) { tags_[g].tag = length; }

  // First granule of `length` granules taken out of the free extents; 0 when
  // no extent holds them.
  std::uint32_t take(std::uint32_t length) {
    const std::uint32_t c = class_of(length);
    // Every extent of an exact class fits; in the others a few are tried.
    std::uint32_t g = c < kExactClasses ? heads_[c] : first_fit(heads_[c], length, kShortScan);
    if (g == 0) {
      const std::uint32_t larger = first_class_from(c + 1);
      if (larger < kClasses) g = heads_[larger];  // every extent there is longer
    }
    if (g == 0 && c >= kExactClasses) g = first_fit(heads_[c], length, kGranules);
    if (g == 0) return 0;
    const std::uint32_t have = tags_[g].tag & kLength;
    if (have == length)
      remove(g);
    else
      reshape(g, g + length, have - length);
    return g;
  }

  // Gives back [g, g + length), merged with the free extents on either side.
  void give(std::uint32_t g, std::uint32_t length) {
    std::uint32_t before = 0;  // first granule of the free extent just before, if any
    if (g > kFirstGranule && (tags_[g - 1].tag & kEnds) != 0) before = g - (tags_[g - 1].tag & kLength);
    const std::uint32_t after = g + length;
    std::uint32_t after_length = 0;
    if (after < kGranules && (tags_[after].tag & kStarts) != 0) after_length = tags_[after].tag & kLength;
    if (before != 0) {
      if (after_length != 0) remove(after);
      reshape(before, before, after + after_length - before);
    } else if (after_length != 0) {
      reshape(after, g, length + after_length);
    } else {
      insert(g, length);
    }
  }

 private:
  static constexpr std::uint32_t kExactBits = 6;
  static constexpr std::uint32_t kExactClasses = 1u << kExactBits;
  static constexpr std::uint32_t kShortScan = 8;  // extents tried in a class before a larger one

  // Above the exact classes: the highest bit of the length, then the two
  // bits below it.
  static std::uint32_t class_of(std::uint32_t length) {
    if (length <= kExactClasses) return length - 1;
    const auto high = static_cast<std::uint32_t>(std::bit_width(length)) - 1;
    return kExactClasses + (high - kExactBits) * 4 + ((length >> (high - 2)) & 3);
  }
  // Enough for an extent of the whole region.
  static constexpr std::uint32_t kClasses =
      kExactClasses + (static_cast<std::uint32_t>(std::bit_width(kGranules)) - 1 - kExactBits) * 4 + 4;
  static constexpr std::uint32_t kMapWords = (kClasses + 63) / 64;

  std::uint32_t first_fit(std::uint32_t g, std::uint32_t length, std::uint32_t tries) const {
    for (; g != 0 && tries != 0; g = tags_[g].next, --tries)
      if ((tags_[g].tag & kLength) >= length) return g;
    return 0;
  }

  // The first class from `c` on whose list is not empty; kClasses when none.
  std::uint32_t first_class_from(std::uint32_t c) const {
    for (std::uint32_t w = c / 64; w < kMapWords; ++w) {
      std::uint64_t bits = nonempty_[w];
      if (w == c / 64) bits &= ~std::uint64_t{0} << (c % 64);
      if (bits != 0) return w * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
    }
    return kClasses;
  }

  void mark_ends(std::uint32_t g, std::uint32_t length) {
    tags_[g + length - 1].tag = kEnds | length;
    tags_[g].tag = (length == 1 ? kEnds : 0) | kStarts | length;
  }

  void insert(std::uint32_t g, std::uint32_t length) {
    mark_ends(g, length);
    const std::uint32_t c = class_of(length);
    tags_[g].prev = 0;
    tags_[g].next = heads_[c];
    if (heads_[c] != 0) tags_[heads_[c]].prev = g;
    heads_[c] = g;
    nonempty_[c / 64] |= std::uint64_t{1} << (c % 64);
  }

  void remove(std::uint32_t g) {
    const std::uint32_t length = tags_[g].tag & kLength;
    const std::uint32_t c = class_of(length);
    const std::uint32_t prev = tags_[g].prev, next = tags_[g].next;
    if (prev != 0)
      tags_[prev].next = next;
    else
      heads_[c] = next;
    if (next != 0) tags_[next].prev = prev;
    if (heads_[c] == 0) nonempty_[c / 64] &= ~(std::uint64_t{1} << (c % 64));
    tags_[g + length - 1].tag = 0;
    tags_[g].tag = 0;
  }

  // The free extent at `old` becomes [g, g + length). Most often, as when a
  // text is split off a long extent or merged back into it, its class stays
  // and it keeps its place in the list.
  void reshape(std::uint32_t old, std::uint32_t g, std::uint32_t length) {
    const std::uint32_t old_length = tags_[old].tag & kLength;
    const std::uint32_t c = class_of(old_length);
    if (class_of(length) != c) {
      remove(old);
      insert(g, length);
      return;
    }
    tags_[old + old_length - 1].tag = 0;
    tags_[old].tag = 0;
    if (g != old) {
      const std::uint32_t prev = tags_[old].prev, next = tags_[old].next;
      tags_[g].prev = prev;
      tags_[g].next = next;
      if (prev != 0)
        tags_[prev].next = g;
      else
        heads_[c] = g;
      if (next != 0) tags_[next].prev = g;
    }
    mark_ends(g, length);
  }

  Tag* tags_;
  std::uint32_t heads_[kClasses] = {};
  std::uint64_t nonempty_[kMapWords] = {};
};

struct Heap {
  std::uint8_t* base = nullptr;
  std::uint8_t*& starts = detail::block_starts;  // per granule: 0, a size below kLarge, or kLarge
  FreeExtents extents;
  // Parked blocks of each size; those of the quick sizes are in the lists
  // that alloc and release reach inline.
  detail::FreeOffsets parked_lists[kParkedGranules + 1];
  std::uint32_t parked[kParkedGranules + 1][kParked];
  std::uint64_t& in_use = detail::bytes_live;
  std::uint64_t& blocks = detail::blocks_live;

  Heap() {
    // One guard page past the end, so a 4-byte read at the very end cannot
    // fault even if a check is ever off by a few bytes.
    base = static_cast<std::uint8_t*>(reserve(static_cast<std::size_t>(kSize) + 65536));
    starts = static_cast<std::uint8_t*>(reserve(kGranules));
    detail::code_map = static_cast<std::uint8_t*>(reserve(kGranules / 8 + 8));
    for (std::uint32_t k = 1; k <= kParkedGranules; ++k) {
      parked_list(k).items = parked[k];
      parked_list(k).capacity = kParked;
    }
  }

  std::uint32_t size_of(std::uint32_t off) const {
    const std::uint32_t g = off / kGranule;
    const std::uint8_t k = starts[g];
    if (k != kLarge) return k * kGranule;
    return extents.live_large_length(g) * kGranule;
  }

  detail::FreeOffsets& parked_list(std::uint32_t granules) {
    return granules <= detail::kQuickGranules ? detail::quick_free[granules] : parked_lists[granules];
  }

  // The parked blocks go back to merging.
  void merge_parked() {
    for (std::uint32_t k = 1; k <= kParkedGranules; ++k) {
      detail::FreeOffsets& list = parked_list(k);
      for (std::uint32_t i = 0; i < list.count; ++i) extents.give(list.items[i] / kGranule, k);
      list.count = 0;
    }
  }

  Addr allocate(std::uint32_t bytes) {
    if (bytes > kSize - kFirstGranule * kGranule) return 0;
    const std::uint32_t length = bytes == 0 ? 1 : (bytes + kGranule - 1) / kGranule;
    std::uint32_t g = 0;
    if (length <= kParkedGranules) {
      detail::FreeOffsets& list = parked_list(length);
      if (list.count != 0) g = list.items[--list.count] / kGranule;
    }
    if (g == 0) g = extents.take(length);
    if (g == 0) {
      merge_parked();
      g = extents.take(length);
      if (g == 0) return 0;
    }
    if (length < kLarge) {
      starts[g] = static_cast<std::uint8_t>(length);
    } else {
      starts[g] = kLarge;
      extents.set_live_large_length(g, length);
    }
    in_use += std::uint64_t{length} * kGranule;
    ++blocks;
    return kBias + g * kGranule;
  }

  void free_block(Addr a) {
    if (!in_region(a) || (a - kBias) % kGranule != 0) return;
    const std::uint32_t off = a - kBias;
    const std::uint32_t size = size_of(off);
    if (size == 0) return;
    starts[off / kGranule] = 0;
    if (detail::touches_code(off, size)) unmark_code(a, size);  // code given back is code no more
    in_use -= size;
    --blocks;
    const std::uint32_t length = size / kGranule;
    if (length <= kParkedGranules) {
      detail::FreeOffsets& list = parked_list(length);
      if (list.count < list.capacity) {
        list.items[list.count++] = off;
        return;
      }
    }
    extents.give(off / kGranule, length);
  }
};

Heap& heap() {
  static Heap h;
  return h;
}

// The heap once it exists, for the short paths.
Heap* made = nullptr;

void set_code_bits(std::uint32_t first, std::uint32_t last, bool on) {
  for (std::uint32_t g = first; g <= last; ++g) {
    const auto bit = static_cast<std::uint8_t>(1u << (g & 7));
    if (on)
      detail::code_map[g >> 3] |= bit;
    else
      detail::code_map[g >> 3] &= static_cast<std::uint8_t>(~bit);
  }
  ++detail::code_writes;
}

void mark_range(Addr a, std::uint32_t bytes, bool on) {
  if (bytes == 0 || !in_region(a, bytes)) return;
  region_base();
  const std::uint32_t off = a - kBias;
  set_code_bits(off >> kGranuleBits, (off + bytes - 1) >> kGranuleBits, on);
}

}  // namespace

namespace detail {
std::uint8_t* region = nullptr;
std::uint8_t* block_starts = nullptr;
std::uint64_t bytes_live = 0;
std::uint64_t blocks_live = 0;
FreeOffsets quick_free[kQuickGranules + 1];
std::uint8_t* code_map = nullptr;
std::uint64_t code_writes = 0;

std::uint8_t* reserve_region() {
  made = &heap();
  region = made->base;
  return region;
}

bool touches_code_slow(std::uint32_t first, std::uint32_t last) {
  if (last >= kGranules) last = kGranules - 1;
  const auto marked = [](std::uint32_t g) { return (code_map[g >> 3] & (1u << (g & 7))) != 0; };
  for (; first <= last && (first & 7) != 0; ++first)
    if (marked(first)) return true;
  // Whole bytes of the map at a time, eight together where they can: a
  // picture's range is 2500 granules, a large array's millions.
  for (; first + 7 <= last && (first & 63) != 0; first += 8)
    if (code_map[first >> 3] != 0) return true;
  for (; first + 63 <= last; first += 64) {
    std::uint64_t bits;
    std::memcpy(&bits, code_map + (first >> 3), 8);
    if (bits != 0) return true;
  }
  for (; first + 7 <= last; first += 8)
    if (code_map[first >> 3] != 0) return true;
  for (; first <= last; ++first)
    if (marked(first)) return true;
  return false;
}
}  // namespace detail

void mark_code(Addr a, std::uint32_t bytes) { mark_range(a, bytes, true); }
void unmark_code(Addr a, std::uint32_t bytes) { mark_range(a, bytes, false); }

Addr detail::alloc_from_heap(std::uint32_t bytes) {
  if (!made) region_base();
  return made->allocate(bytes);
}

Addr alloc_zeroed(std::uint32_t bytes) {
  Addr a = alloc(bytes);
  if (a) std::memset(host(a, bytes ? bytes : 1), 0, bytes);
  return a;
}

void detail::release_to_heap(Addr a) {
  if (made) made->free_block(a);
}

std::uint32_t block_size(Addr a) {
  if (!in_region(a) || (a - kBias) % kGranule != 0) return 0;
  return heap().size_of(a - kBias);
}

bool is_live_block(Addr a) { return block_size(a) != 0; }

std::uint64_t bytes_in_use() { return detail::bytes_live; }

std::uint32_t largest_block_that_fits() {
  std::uint32_t fits = 0, too_large = kSize;
  while (too_large - fits > 16) {
    const std::uint32_t mid = (fits + (too_large - fits) / 2) & ~15u;
    if (const Addr a = alloc(mid)) {
      release(a);
      fits = mid;
    } else {
      too_large = mid;
    }
  }
  return fits;
}
std::uint64_t blocks_in_use() { return detail::blocks_live; }

}  // namespace lang
