// libFuzzer target: arbitrary bytes as a BMP file, read as the graphics
// words read one (the check, then the graphics library's own reader from
// memory) and as the picture import reads one.
//
// The library is built without the sanitizers, so a write of its decoder
// outside a bitmap would go unseen. Every bitmap it makes here is laid out
// to show one instead:
// - each row is followed by a margin of a known fill, checked when the
//   bitmap is destroyed: a write past a row's end changes it;
// - the last margin ends where an unmapped page begins;
// - the row table starts right after an unmapped page, and every field
//   before it that a row above the top would be read from leads to memory
//   that faults: zero, code, the pixel pointer aimed at that unmapped page,
//   the drawing table a read-only copy.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "graphics/module/palette_library.hpp"
#include "graphics/picture_bmp_import.hpp"
#include "graphics/picture_buffer.hpp"

namespace {

// Bytes after each row: more than a run or a move can overshoot a row by
// (255 pixels), at 4 bytes a pixel.
constexpr std::size_t kMargin = 256 * 4;
constexpr unsigned char kMarginFill = 0xA5;

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "ERROR: fuzz_bmp: %s\n", what);
  std::abort();
}

// A mapping of `bytes` usable bytes between two unmapped pages.
struct Fenced {
  unsigned char* start = nullptr;  // of the whole mapping
  std::size_t size = 0;

  explicit Fenced(std::size_t bytes) {
    const std::size_t page = page_size();
    size = ((bytes + page - 1) / page + 2) * page;
    void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) fail("out of memory");
    start = static_cast<unsigned char*>(m);
    mprotect(start, page, PROT_NONE);
    mprotect(start + size - page, page, PROT_NONE);
  }
  unsigned char* after_first_fence() const { return start + page_size(); }
  unsigned char* before_last_fence(std::size_t bytes) const { return start + size - page_size() - bytes; }
};

struct GuardedBitmap {
  Fenced table, pixels;
  std::size_t row_bytes, stride;
};
std::map<BITMAP*, GuardedBitmap> guarded;

// The library's drawing table for a depth, copied to a read-only page.
GFX_VTABLE* read_only_table(int depth) {
  static std::map<int, GFX_VTABLE*> copies;
  if (const auto it = copies.find(depth); it != copies.end()) return it->second;
  GFX_VTABLE* table = _get_vtable(depth);
  if (!table) return nullptr;
  void* m = mmap(nullptr, page_size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) fail("out of memory");
  std::memcpy(m, table, sizeof *table);
  mprotect(m, page_size(), PROT_READ);
  return copies[depth] = static_cast<GFX_VTABLE*>(m);
}

// Makes a memory bitmap as the library does, laid out as described above.
// Row pointers past the last row are left 0, as the library leaves them
// unset.
BITMAP* create_guarded(int depth, int width, int height) {
  GFX_VTABLE* table = read_only_table(depth);
  if (!table || width < 0 || height < 0) return nullptr;
  const std::size_t rows = static_cast<std::size_t>(height);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(BYTES_PER_PIXEL(depth));
  const std::size_t stride = row_bytes + kMargin;
  const std::size_t pointers = rows < 2 ? 2 : rows;
  GuardedBitmap g{Fenced(sizeof(BITMAP) + sizeof(unsigned char*) * pointers), Fenced(stride * rows), row_bytes,
                  stride};
  auto* b = reinterpret_cast<BITMAP*>(g.table.after_first_fence());
  unsigned char* pixels = g.pixels.before_last_fence(stride * rows);
  for (std::size_t y = 0; y < rows; ++y) {
    b->line[y] = pixels + y * stride;
    std::memset(b->line[y] + row_bytes, kMarginFill, kMargin);
  }
  b->w = b->cr = width;
  b->h = b->cb = height;
  b->clip = TRUE;
  b->cl = b->ct = 0;
  b->vtable = table;
  b->write_bank = b->read_bank = reinterpret_cast<void*>(_stub_bank_switch);
  b->dat = g.pixels.start;  // the unmapped page: the library frees it through us alone
  b->id = 0;
  b->extra = nullptr;
  b->x_ofs = b->y_ofs = b->seg = 0;
  guarded.emplace(b, g);
  return b;
}

int destroy_guarded(BITMAP* b) {
  const auto it = guarded.find(b);
  if (it == guarded.end()) return 0;
  const GuardedBitmap& g = it->second;
  for (int y = 0; y < b->h; ++y)
    for (std::size_t i = 0; i < kMargin; ++i)
      if (b->line[y][g.row_bytes + i] != kMarginFill) fail("the library wrote past the end of a bitmap's row");
  munmap(g.table.start, g.table.size);
  munmap(g.pixels.start, g.pixels.size);
  guarded.erase(it);
  return 1;
}

SYSTEM_DRIVER guarded_system;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) fail("the graphics library did not start");
  guarded_system = *system_driver;
  guarded_system.create_bitmap = create_guarded;
  guarded_system.destroy_bitmap = destroy_guarded;
  system_driver = &guarded_system;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  korva::Palette palette{};
  if (korva::BitmapHandle b = korva::load_bmp_bytes(file, palette)) {
    if (b->w < 0 || b->h < 0) fail("a bitmap of a negative size");
  }
  if (const auto bmp = korva::picture::indexed_bmp_from_bytes(file)) {
    if (bmp->pixels.size() != korva::picture::kCells || bmp->colours < 1 || bmp->colours > 256)
      fail("the picture import read a picture of another size");
  }
  return 0;
}
