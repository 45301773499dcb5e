// Saving the screen, or a rectangle of it, as an 8-bit BMP file with the
// program's own palette. The file is written whole or not at all: a capture
// that cannot be written says so and leaves an older file as it was.
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/word_routines.hpp"
#include "dos/file_slots.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "platform/atomic_file.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// The library writes the file through these, into the whole-or-nothing file.
std::FILE* sink(void* userdata) { return static_cast<std::FILE*>(userdata); }
const PACKFILE_VTABLE kIntoFile = {
    [](void*) { return 0; },
    [](void*) { return EOF; },
    [](int, void*) { return EOF; },
    [](void*, long, void*) { return 0L; },
    [](int c, void* f) { return std::fputc(c, sink(f)); },
    [](const void* p, long n, void* f) { return static_cast<long>(std::fwrite(p, 1, static_cast<std::size_t>(n), sink(f))); },
    [](void*, int) { return -1; },
    [](void*) { return 0; },
    [](void* f) { return std::ferror(sink(f)); },
};

// Saves the rectangle of the screen, already inside it.
bool save_screen_part(const std::string& file, int x, int y, int w, int h) {
  BitmapHandle part(create_bitmap(w, h));
  if (!part) return false;
  {
    // The file holds what was drawn, never the mouse pointer.
    const PointerOffScreen off;
    blit(screen_bitmap(), part.get(), x, y, 0, 0, w, h);
  }
  // The display takes 6-bit components; the file's colour table is scaled
  // up from them.
  PALETTE colours;
  for (std::size_t i = 0; i < program_palette.size(); ++i) {
    const PaletteEntry& e = program_palette[i];
    colours[i] = RGB{static_cast<unsigned char>(e.r & 63), static_cast<unsigned char>(e.g & 63),
                     static_cast<unsigned char>(e.b & 63), 0};
  }
  platform::AtomicFile out = platform::AtomicFile::open_dos(file);
  if (!out) return false;
  PACKFILE* packed = pack_fopen_vtable(&kIntoFile, out.get());
  if (!packed) return false;
  const int saved = save_bmp_pf(packed, part.get(), colours);
  pack_fclose(packed);
  return saved == 0 && out.commit();
}

std::string capture_file() {
  std::string name = pop_file_name();
  if (name.size() > kTextCap) name.resize(kTextCap);  // as every text the words build
  return name + ".BMP";
}

void report_unwritten(const std::string& file) { print_line(("  CANNOT WRITE " + file + "  ").c_str()); }

}  // namespace

// ( name -- ): the whole screen; graphics mode only.
void word_screenbmp() {
  if (graphics_on == 0 || !main_has(1)) return;
  const std::string file = capture_file();
  if (!screen_is_set() || !save_screen_part(file, 0, 0, screen_width(), screen_height())) report_unwritten(file);
}

// ( name x y w h -- ): the rectangle whose top-left pixel is at the 1-based
// place x, y, w - 1 pixels wide and h - 1 high; graphics mode only.
void word_xyscreenbmp() {
  if (graphics_on == 0 || !main_has(5)) return;
  const std::int64_t h = pop_int(), w = pop_int(), y = pop_int(), x = pop_int();
  const std::string file = capture_file();
  if (!screen_is_set()) {
    report_unwritten(file);
    return;
  }
  const std::int64_t left = std::max<std::int64_t>(x - 1, 0), top = std::max<std::int64_t>(y - 1, 0);
  const std::int64_t right = std::min<std::int64_t>(x - 1 + w - 1, screen_width());
  const std::int64_t bottom = std::min<std::int64_t>(y - 1 + h - 1, screen_height());
  if (right <= left || bottom <= top) {
    print_line(("  NO PART OF THE SCREEN TO SAVE IN " + file + "  ").c_str());
    return;
  }
  if (!save_screen_part(file, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                        static_cast<int>(bottom - top)))
    report_unwritten(file);
}

}  // namespace korva
