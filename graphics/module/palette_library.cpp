#include "graphics/module/palette_library.hpp"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "graphics/bmp_header.hpp"
#include "platform/file_bytes.hpp"

namespace korva {

namespace {

static_assert(sizeof(PaletteEntry) == sizeof(RGB) && sizeof(Palette) == sizeof(PALETTE));

// A file's bytes as the library reads them.
struct MemoryFile {
  std::string_view bytes;
  std::size_t at = 0;
  std::size_t left() const { return bytes.size() - at; }
};
MemoryFile& memory(void* userdata) { return *static_cast<MemoryFile*>(userdata); }
const PACKFILE_VTABLE kFromMemory = {
    [](void*) { return 0; },
    [](void* f) { return memory(f).left() > 0 ? static_cast<unsigned char>(memory(f).bytes[memory(f).at++]) : EOF; },
    [](int c, void* f) { return memory(f).at > 0 ? (--memory(f).at, c) : EOF; },
    [](void* p, long n, void* f) {
      MemoryFile& m = memory(f);
      const std::size_t count = std::min(m.left(), static_cast<std::size_t>(std::max(n, 0L)));
      std::memcpy(p, m.bytes.data() + m.at, count);
      m.at += count;
      return static_cast<long>(count);
    },
    [](int, void*) { return EOF; },
    [](const void*, long, void*) { return 0L; },
    [](void* f, int offset) {
      MemoryFile& m = memory(f);
      if (offset < 0 || static_cast<std::size_t>(offset) > m.left()) return -1;
      m.at += static_cast<std::size_t>(offset);
      return 0;
    },
    [](void* f) { return memory(f).left() == 0 ? 1 : 0; },
    [](void*) { return 0; },
};

void to_library(const Palette& p, PALETTE out) {
  for (std::size_t i = 0; i < p.size(); ++i)
    out[i] = RGB{static_cast<unsigned char>(p[i].r & 63), static_cast<unsigned char>(p[i].g & 63),
                 static_cast<unsigned char>(p[i].b & 63), p[i].filler};
}

}  // namespace

void palette_from_library(const RGB* in, Palette& p) {
  // The library's readers (BMP files, datafiles, the live palette) set red,
  // green and blue only: the filler is whatever the memory held.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = {in[i].r, in[i].g, in[i].b, 0};
}

void show_palette(const Palette& p) {
  PALETTE shown;
  to_library(p, shown);
  set_palette(shown);
}

void live_palette_from_library() {
  if (!screen_is_set()) return;
  PALETTE shown;
  get_palette(shown);
  Palette p;
  palette_from_library(shown, p);
  keep_live_palette(p);
}

BitmapHandle load_bmp_file(const std::string& dos_name, Palette& palette) {
  // The library reads the file from memory: it would read a folder or a
  // device as a file.
  const std::optional<std::string> file =
      platform::read_file_bytes(graphics_file_path(dos_name), kLargestLibraryBmp + 1);
  if (!file) return nullptr;
  return load_bmp_bytes(*file, palette);
}

BitmapHandle load_bmp_bytes(std::string_view file, Palette& palette) {
  // Only what the library can take: it trusts a header's sizes and the
  // moves of runs.
  if (!library_can_read_bmp(file)) return nullptr;
  MemoryFile bytes{file};
  PACKFILE* packed = pack_fopen_vtable(&kFromMemory, &bytes);
  if (!packed) return nullptr;
  // A file with a short colour table leaves the rest of the entries to the
  // caller: they keep what they held.
  PALETTE read;
  for (std::size_t i = 0; i < palette.size(); ++i) read[i] = RGB{palette[i].r, palette[i].g, palette[i].b, 0};
  BitmapHandle b(load_bmp_pf(packed, read));
  pack_fclose(packed);
  if (b) palette_from_library(read, palette);
  return b;
}

bool load_bmp_palette(const std::string& dos_name, Palette& palette) {
  const FileWorkLibrary library;
  if (!library.ok()) return false;
  return load_bmp_file(dos_name, palette) != nullptr;
}

}  // namespace korva
