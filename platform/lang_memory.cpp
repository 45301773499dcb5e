#include "platform/lang_memory.hpp"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

namespace lang {
namespace {

// Blocks are handed out in 16-byte granules. Small sizes are recycled through
// one free list per granule count; larger ones through a map of free extents
// that merges neighbours, so a long session does not fragment the region.
// Which granules start a live block is kept outside the region, one byte per
// granule (its size in granules, or kLarge), so no program write can make
// the allocator believe in a block that is not there.
constexpr std::uint32_t kGranule = 1u << kGranuleBits;
constexpr std::uint32_t kLarge = 255;                 // size kept in large_sizes
constexpr std::uint32_t kSmallLimit = 254 * kGranule;  // largest small block
constexpr std::uint32_t kFirstOffset = 64;            // offset 0 is never a block
constexpr std::size_t kGranules = kSize / kGranule;
constexpr std::uint32_t kSmallSizes = kSmallLimit / kGranule + 1;

void* reserve(std::size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    std::fputs("varno234: cannot reserve the language memory\n", stderr);
    std::exit(1);
  }
  return p;
}

// Free blocks of the sizes above the quick ones.
detail::FreeOffsets other_small_free[kSmallSizes];

detail::FreeOffsets& free_list(std::uint32_t granules) {
  return granules <= detail::kQuickGranules ? detail::quick_free[granules] : other_small_free[granules];
}

void push_free(detail::FreeOffsets& list, std::uint32_t off) {
  if (list.count == list.capacity) {
    const std::uint32_t capacity = list.capacity ? 2 * list.capacity : 64;
    void* grown = std::realloc(list.items, sizeof(std::uint32_t) * capacity);
    if (!grown) return;  // the block is not recycled; it stays unused
    list.items = static_cast<std::uint32_t*>(grown);
    list.capacity = capacity;
  }
  list.items[list.count++] = off;
}

struct Heap {
  std::uint8_t* base = nullptr;
  std::uint8_t*& starts = detail::block_starts;  // per granule: 0, a small size, or kLarge
  std::uint32_t top = kFirstOffset;  // bump pointer (offset)
  std::unordered_map<std::uint32_t, std::uint32_t> large_sizes;  // offset -> rounded size
  std::map<std::uint32_t, std::uint32_t> large_free;  // offset -> rounded size
  std::uint64_t& in_use = detail::bytes_live;
  std::uint64_t& blocks = detail::blocks_live;

  Heap() {
    // One guard page past the end, so a 4-byte read at the very end cannot
    // fault even if a check is ever off by a few bytes.
    base = static_cast<std::uint8_t*>(reserve(static_cast<std::size_t>(kSize) + 65536));
    starts = static_cast<std::uint8_t*>(reserve(kGranules));
    detail::code_map = static_cast<std::uint8_t*>(reserve(kGranules / 8 + 8));
  }

  static std::uint32_t rounded(std::uint32_t bytes) {
    if (bytes == 0) bytes = 1;
    return (bytes + kGranule - 1) / kGranule * kGranule;
  }

  std::uint32_t size_of(std::uint32_t off) const {
    const std::uint8_t k = starts[off / kGranule];
    if (k == 0) return 0;
    if (k != kLarge) return k * kGranule;
    auto it = large_sizes.find(off);
    return it == large_sizes.end() ? 0 : it->second;
  }

  std::uint32_t take_large(std::uint32_t size) {
    for (auto it = large_free.begin(); it != large_free.end(); ++it) {
      if (it->second < size) continue;
      std::uint32_t off = it->first, have = it->second;
      large_free.erase(it);
      if (have > size) large_free.emplace(off + size, have - size);
      return off;
    }
    return 0;
  }

  void give_large(std::uint32_t off, std::uint32_t size) {
    auto next = large_free.lower_bound(off);
    if (next != large_free.end() && off + size == next->first) {
      size += next->second;
      next = large_free.erase(next);
    }
    if (next != large_free.begin()) {
      auto prev = std::prev(next);
      if (prev->first + prev->second == off) {
        off = prev->first;
        size += prev->second;
        large_free.erase(prev);
      }
    }
    if (off + size == top) {
      top = off;  // give the tail back to the bump pointer
      return;
    }
    large_free.emplace(off, size);
  }

  Addr allocate(std::uint32_t bytes) {
    if (bytes > kSize - kFirstOffset) return 0;
    const std::uint32_t size = rounded(bytes);
    std::uint32_t off = 0;
    if (size <= kSmallLimit) {
      auto& list = free_list(size / kGranule);
      if (list.count != 0) off = list.items[--list.count];
    } else {
      off = take_large(size);
    }
    if (off == 0) {
      if (kSize - top < size) return 0;
      off = top;
      top += size;
    }
    if (size <= kSmallLimit) {
      starts[off / kGranule] = static_cast<std::uint8_t>(size / kGranule);
    } else {
      starts[off / kGranule] = kLarge;
      large_sizes[off] = size;
    }
    in_use += size;
    ++blocks;
    return kBias + off;
  }

  void free_block(Addr a) {
    if (!in_region(a) || (a - kBias) % kGranule != 0) return;
    const std::uint32_t off = a - kBias;
    const std::uint32_t size = size_of(off);
    if (size == 0) return;
    if (starts[off / kGranule] == kLarge) large_sizes.erase(off);
    starts[off / kGranule] = 0;
    if (detail::touches_code(off, size)) unmark_code(a, size);  // code given back is code no more
    in_use -= size;
    --blocks;
    if (size <= kSmallLimit)
      push_free(free_list(size / kGranule), off);
    else
      give_large(off, size);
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
  region_base();
  return heap().allocate(bytes);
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
std::uint64_t blocks_in_use() { return detail::blocks_live; }

}  // namespace lang
