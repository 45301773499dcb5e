#pragma once
// The language's own 32-bit memory.
//
// Programs see addresses as positive 32-bit numbers: arrays, variables, texts,
// code fields, picture buffers. Host pointers do not fit, so every block a
// program can see lives in one reserved region, and a language address is a
// fixed bias plus an offset into it. Every access from a program-supplied
// address goes through the checked accessors below: reads outside the region
// give 0, writes there are ignored, and a release of anything but the start
// of a live block is ignored.
//
// Blocks that hold code the executor runs are marked in a map of their
// granules, outside the region. Every write path (the writing accessors and
// every host pointer handed out for a range) tests that map, and a write that
// lands on code is counted, so the executor checks such code again before it
// runs any of it.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lang {

using Addr = std::uint32_t;

inline constexpr Addr kBias = 0x10000000u;       // small numbers are never valid
inline constexpr std::uint32_t kSize = 0x40000000u;  // 1 GiB, committed as used

inline constexpr std::uint32_t kGranuleBits = 4;  // blocks start on 16-byte granules

namespace detail {
extern std::uint8_t* region;
// One bit per granule of the region: set while the granule holds code.
extern std::uint8_t* code_map;
extern std::uint64_t code_writes;
std::uint8_t* reserve_region();
bool touches_code_slow(std::uint32_t first, std::uint32_t last);

// True when [off, off + len) shares a granule with code (len >= 1).
inline bool touches_code(std::uint32_t off, std::uint32_t len) {
  const std::uint32_t first = off >> kGranuleBits;
  const std::uint32_t last = (off + len - 1) >> kGranuleBits;
  if (last - first < 57) {  // one unaligned 64-bit load covers the bits
    std::uint64_t bits;
    std::memcpy(&bits, code_map + (first >> 3), 8);
    return ((bits >> (first & 7)) & ((std::uint64_t{2} << (last - first)) - 1)) != 0;
  }
  return touches_code_slow(first, last);
}
}  // namespace detail

// Base of the region on the host; set up on first use.
inline std::uint8_t* region_base() { return detail::region ? detail::region : detail::reserve_region(); }

// True when any of [a, a + len) shares a granule with code; the part of
// the range outside the region does not count.
inline bool holds_code(Addr a, std::uint32_t len) {
  if (len == 0 || a < kBias || a - kBias >= kSize) return false;
  const std::uint32_t off = a - kBias;
  return detail::touches_code(off, len < kSize - off ? len : kSize - off);
}

// Marks [a, a + bytes) as code, or as code no more. Both count as a write.
void mark_code(Addr a, std::uint32_t bytes);
void unmark_code(Addr a, std::uint32_t bytes);
// Changes each time a write lands on code (or code is marked or unmarked).
inline std::uint64_t code_writes() { return detail::code_writes; }

namespace detail {
// Per granule of the region: 0, or the size in granules of the live block
// that starts there (255: a large block). Kept outside the region.
extern std::uint8_t* block_starts;
extern std::uint64_t bytes_live;
extern std::uint64_t blocks_live;
// Offsets of free blocks of one small size, kept outside the region.
struct FreeOffsets {
  std::uint32_t* items = nullptr;
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
};
// Blocks of 1 to 4 granules (the shortest texts) given back are parked, up
// to a fixed number of each size, and handed out again inline; the
// allocator frees them when a request finds no room otherwise.
inline constexpr std::uint32_t kQuickGranules = 4;
extern FreeOffsets quick_free[kQuickGranules + 1];
Addr alloc_from_heap(std::uint32_t bytes);
void release_to_heap(Addr a);
}  // namespace detail

// Allocates a block of at least `bytes` bytes (not cleared). 0 when full.
inline Addr alloc(std::uint32_t bytes) {
  const std::uint32_t granules = (bytes + (1u << kGranuleBits) - 1) >> kGranuleBits;
  if (granules - 1u < detail::kQuickGranules) {
    detail::FreeOffsets& list = detail::quick_free[granules];
    if (list.count != 0) {
      const std::uint32_t off = list.items[--list.count];
      detail::block_starts[off >> kGranuleBits] = static_cast<std::uint8_t>(granules);
      detail::bytes_live += granules << kGranuleBits;
      ++detail::blocks_live;
      return kBias + off;
    }
  }
  return detail::alloc_from_heap(bytes);
}
// The block that alloc(bytes) would hand out next when blocks of that size
// were given back before; 0 when it would take a new one.
inline Addr next_recycled_block(std::uint32_t bytes) {
  const std::uint32_t granules = (bytes + (1u << kGranuleBits) - 1) >> kGranuleBits;
  if (granules - 1u >= detail::kQuickGranules) return 0;
  const detail::FreeOffsets& list = detail::quick_free[granules];
  return list.count != 0 ? kBias + list.items[list.count - 1] : 0;
}
// Allocates and clears.
Addr alloc_zeroed(std::uint32_t bytes);
// Frees a block; ignored unless `a` is the start of a live block.
inline void release(Addr a) {
  const std::uint32_t off = a - kBias;  // wraps far out for addresses below the region
  if (off < kSize && detail::block_starts) {
    const std::uint32_t granules = detail::block_starts[off >> kGranuleBits];
    detail::FreeOffsets& list = detail::quick_free[granules <= detail::kQuickGranules ? granules : 0];
    // Code is unmarked when its block is unregistered, before it can be freed.
    if (granules - 1u < detail::kQuickGranules && (off & ((1u << kGranuleBits) - 1)) == 0 &&
        list.count < list.capacity) {
      list.items[list.count++] = off;
      detail::block_starts[off >> kGranuleBits] = 0;
      detail::bytes_live -= granules << kGranuleBits;
      --detail::blocks_live;
      return;
    }
  }
  detail::release_to_heap(a);
}
bool is_live_block(Addr a);
// The size in granules of the live block starting at `a` when it is one of
// the small ones that texts use (1 to 4 granules); 0 otherwise.
inline std::uint32_t quick_block_granules(Addr a) {
  const std::uint32_t off = a - kBias;
  if (off >= kSize || (off & ((1u << kGranuleBits) - 1)) != 0 || !detail::block_starts) return 0;
  const std::uint32_t granules = detail::block_starts[off >> kGranuleBits];
  return granules <= detail::kQuickGranules ? granules : 0;
}
// Usable size of a live block (at least what was asked), 0 for anything else.
std::uint32_t block_size(Addr a);
// Bytes in live blocks, for leak checks.
std::uint64_t bytes_in_use();
std::uint64_t blocks_in_use();
// Bytes in the longest run of free memory: the largest block a request
// gets now without freeing the parked blocks. Changes nothing.
std::uint32_t largest_free_run();

// True when [a, a + len) lies inside the region.
inline bool in_region(Addr a, std::uint32_t len = 1) {
  return a >= kBias && len <= kSize && a - kBias <= kSize - len;
}

// Host pointer for [a, a + len), or nullptr when any of it is outside. The
// caller may write through it, so a range that touches code counts as a
// write to code.
inline std::uint8_t* host(Addr a, std::uint32_t len = 1) {
  if (!in_region(a, len)) return nullptr;
  std::uint8_t* base = region_base();
  if (len != 0 && detail::touches_code(a - kBias, len)) ++detail::code_writes;
  return base + (a - kBias);
}

// Host pointer of a block that alloc has just handed out (not 0): a new
// block holds no code, so nothing is tested.
inline std::uint8_t* new_block_host(Addr a) { return detail::region + (a - kBias); }

// Host pointer of the live block of one granule that starts at `a`, for
// writing its 16 bytes; nullptr when `a` starts no such block.
inline std::uint8_t* granule_block_host(Addr a) {
  const std::uint32_t off = a - kBias;
  if (off >= kSize || (off & ((1u << kGranuleBits) - 1)) != 0 || !detail::block_starts) return nullptr;
  const std::uint32_t granule = off >> kGranuleBits;
  if (detail::block_starts[granule] != 1) return nullptr;
  if (detail::code_map[granule >> 3] & (1u << (granule & 7))) ++detail::code_writes;
  return detail::region + off;
}

// Host pointer for reading only.
inline const std::uint8_t* host_for_reading(Addr a, std::uint32_t len = 1) {
  return in_region(a, len) ? region_base() + (a - kBias) : nullptr;
}

inline std::int32_t rd32(Addr a) {
  const std::uint8_t* p = host_for_reading(a, 4);
  if (!p) return 0;
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void wr32(Addr a, std::int32_t v) {
  if (std::uint8_t* p = host(a, 4)) std::memcpy(p, &v, 4);
}
inline std::uint8_t rd8(Addr a) {
  const std::uint8_t* p = host_for_reading(a, 1);
  return p ? *p : 0;
}
inline void wr8(Addr a, std::uint8_t v) {
  if (std::uint8_t* p = host(a, 1)) *p = v;
}
inline double rdf64(Addr a) {
  const std::uint8_t* p = host_for_reading(a, 8);
  if (!p) return 0.0;
  double v;
  std::memcpy(&v, p, 8);
  return v;
}

}  // namespace lang
