#include "platform/lang_memory.hpp"

#include <new>

#include "platform/free_space.hpp"
#include "platform/reserved_pages.hpp"

namespace lang {
namespace {

// Blocks are handed out in 16-byte granules. Every block given back merges
// with the free granules around it, whatever their sizes, so that with
// nothing live the region is one free run again and a long session does not
// fragment it. The one exception keeps texts, the hot path, fast:
// blocks of the sizes texts take given back are parked as they are, up to
// kParked of each size, and handed out again as they are (those of the
// shortest texts inline); they are freed when a request finds no room
// otherwise. Where a block goes is the free space's to say: short ones low,
// long ones high.
//
// All bookkeeping lives outside the region, so no program write can make the
// allocator believe in a block that is not there: one byte per granule says
// which granules start a live block (its size in granules, or kLarge), one
// word per window of kLargeWindow granules holds the size of the large block
// that starts in it, and the free space keeps a bit per granule where holes
// are.
constexpr std::uint32_t kGranule = 1u << kGranuleBits;
constexpr std::uint32_t kLarge = 255;  // a live block of kLarge granules or more; its size is in large_lengths
constexpr std::uint32_t kLargeWindow = 128;
static_assert(kLargeWindow < kLarge, "two large blocks never start in one window");
constexpr std::uint32_t kFirstGranule = 64 / kGranule;  // offset 0 is never a block
constexpr std::uint32_t kGranules = kSize / kGranule;
// Blocks of this many granules (16 KB) or more are long ones.
constexpr std::uint32_t kLongGranules = 1024;
// Blocks of each size up to kParkedGranules parked at most (a full main
// stack of texts); more are freed at once. The longest text, 255
// characters with its count and its end, takes kParkedGranules.
constexpr std::uint32_t kParked = 4096;
constexpr std::uint32_t kParkedGranules = 17;

struct Heap {
  std::uint8_t* base = nullptr;
  std::uint8_t*& starts = detail::block_starts;  // per granule: 0, a size below kLarge, or kLarge
  std::uint32_t* large_lengths = nullptr;        // per window: the length of the large block starting in it
  detail::FreeSpace space{kFirstGranule, kGranules};
  // Parked blocks of each size; those of the quick sizes are in the lists
  // that alloc and release reach inline.
  detail::FreeOffsets parked_lists[kParkedGranules + 1];
  std::uint32_t parked[kParkedGranules + 1][kParked];
  std::uint64_t& in_use = detail::bytes_live;
  std::uint64_t& blocks = detail::blocks_live;

  Heap() {
    // One guard page past the end, so a 4-byte read at the very end cannot
    // fault even if a check is ever off by a few bytes.
    base = static_cast<std::uint8_t*>(detail::reserve_pages(static_cast<std::size_t>(kSize) + 65536));
    starts = static_cast<std::uint8_t*>(detail::reserve_pages(kGranules));
    large_lengths = static_cast<std::uint32_t*>(detail::reserve_pages(kGranules / kLargeWindow * sizeof(std::uint32_t)));
    detail::code_map = static_cast<std::uint8_t*>(detail::reserve_pages(kGranules / 8 + 8));
    for (std::uint32_t k = 1; k <= kParkedGranules; ++k) {
      parked_list(k).items = parked[k];
      parked_list(k).capacity = kParked;
    }
  }

  std::uint32_t size_of(std::uint32_t off) const {
    const std::uint32_t g = off / kGranule;
    const std::uint8_t k = starts[g];
    if (k != kLarge) return k * kGranule;
    return large_lengths[g / kLargeWindow] * kGranule;
  }

  detail::FreeOffsets& parked_list(std::uint32_t granules) {
    return granules <= detail::kQuickGranules ? detail::quick_free[granules] : parked_lists[granules];
  }

  // The parked blocks are freed.
  void free_parked() {
    for (std::uint32_t k = 1; k <= kParkedGranules; ++k) {
      detail::FreeOffsets& list = parked_list(k);
      for (std::uint32_t i = 0; i < list.count; ++i) space.give(list.items[i] / kGranule, k);
      list.count = 0;
    }
  }

  std::uint32_t place(std::uint32_t length) {
    const std::uint32_t g = length >= kLongGranules ? space.take_high(length) : space.take_low(length);
    return g == detail::FreeSpace::kNone ? 0 : g;
  }

  Addr allocate(std::uint32_t bytes) {
    if (bytes > kSize - kFirstGranule * kGranule) return 0;
    const std::uint32_t length = bytes == 0 ? 1 : (bytes + kGranule - 1) / kGranule;
    std::uint32_t g = 0;
    if (length <= kParkedGranules) {
      detail::FreeOffsets& list = parked_list(length);
      if (list.count != 0) g = list.items[--list.count] / kGranule;
    }
    if (g == 0) {
      g = place(length);
      if (g == 0) {
        free_parked();
        g = place(length);
        if (g == 0) return 0;
      }
    }
    if (length < kLarge) {
      starts[g] = static_cast<std::uint8_t>(length);
    } else {
      starts[g] = kLarge;
      large_lengths[g / kLargeWindow] = length;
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
    space.give(off / kGranule, length);
  }
};

// Never destroyed: blocks may still be given back while the program ends.
Heap& heap() {
  alignas(Heap) static unsigned char storage[sizeof(Heap)];
  static Heap* const h = new (storage) Heap;
  return *h;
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

std::uint32_t largest_free_run() {
  region_base();
  return made->space.longest_run() * kGranule;
}
std::uint64_t blocks_in_use() { return detail::blocks_live; }

}  // namespace lang
