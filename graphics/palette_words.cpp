// The palette words: builders of fixed palettes, transforms of the live
// palette, the program's own palette and the palettes of BMP files.
#include <cstdint>
#include <string>

#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/palette.hpp"
#include "graphics/palette_builders.hpp"
#include "graphics/screen.hpp"
#include "stacks/cell_stack.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// The builders need the screen: they enter graphics mode first when it is off.
void build_and_set(void (*build)(Palette&)) {
  if (graphics_on == 0) enter_graphics_mode();
  build(builder_palette);
  set_live_palette(builder_palette);
}

// Reads the live palette, changes every entry's colour and sets it again.
template <typename Change>
void transform_live(Change change) {
  transform_palette = live_palette();
  for (PaletteEntry& e : transform_palette) change(e);
  set_live_palette(transform_palette);
}

std::uint8_t low8(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

void into_grey(PaletteEntry& e) { e.r = e.g = e.b; }
void into_green(PaletteEntry& e) { e = {0, e.b, 0, e.filler}; }
void into_blue(PaletteEntry& e) { e = {0, 0, low8(static_cast<int>(e.b * 1.08)), e.filler}; }
void into_red(PaletteEntry& e) { e = {e.b, 0, 0, e.filler}; }
void into_yellow(PaletteEntry& e) { e = {e.b, e.b, 0, e.filler}; }

template <void (*Into)(PaletteEntry&)>
void blue_ramp_into() {
  build_and_set(build_blue_ramp);
  transform_live(Into);
}

void set_palette_of_bmp(const std::string& dos_name) {
  if (load_bmp_palette(dos_name, bmp_file_palette)) set_live_palette(bmp_file_palette);
}

bool palette_index(std::int32_t i) { return i >= 0 && i <= 255; }

}  // namespace

void word_setpal1() { build_and_set(build_blue_scales_with_red_ramp); }
void word_setpal2() { build_and_set(build_blue_ramp); }
void word_setpal3() { build_and_set(build_blue_scales); }
void word_setbw() { build_and_set(build_black_and_white); }

void word_abnwpal() { blue_ramp_into<into_grey>(); }
void word_agpal() { blue_ramp_into<into_green>(); }
void word_aypal() { blue_ramp_into<into_yellow>(); }
void word_abpal() { blue_ramp_into<into_blue>(); }
void word_arpal() { blue_ramp_into<into_red>(); }

void word_intobnwpal() { transform_live(into_grey); }
void word_intogpal() { transform_live(into_green); }
void word_intobpal() { transform_live(into_blue); }
void word_intorpal() { transform_live(into_red); }
void word_intoypal() { transform_live(into_yellow); }
void word_reversepal() {
  transform_live([](PaletteEntry& e) { e = {low8(255 - e.r), low8(255 - e.g), low8(255 - e.b), e.filler}; });
}
void word_palrenew1() {
  transform_live([](PaletteEntry& e) { e = {e.b, e.b, e.r, e.filler}; });
}
void word_palrenew2() {
  transform_live([](PaletteEntry& e) { e = {low8(255 - e.b), low8(255 - e.b), e.r, e.filler}; });
}
void word_palrenew3() {
  transform_live([](PaletteEntry& e) { e = {e.g, e.g, low8(255 - e.b), e.filler}; });
}

void word_getpal() { program_palette = live_palette(); }
void word_putpal() { set_live_palette(program_palette); }

// var stack ( index -- r g b ); an index outside the palette does nothing.
void word_readpal() {
  auto s = var_stack();
  if (!s.has(1) || !s.room(2) || !palette_index(s.top())) return;
  const PaletteEntry e = program_palette[static_cast<std::size_t>(s.top())];
  s.top() = e.r;
  s.push(e.g);
  s.push(e.b);
}

// var stack ( r g b index -- ); an index outside the palette does nothing.
void word_writepal() {
  auto s = var_stack();
  if (!s.has(4) || !palette_index(s.item(1))) return;
  program_palette[static_cast<std::size_t>(s.item(1))] = {low8(s.item(4)), low8(s.item(3)), low8(s.item(2)),
                                                          program_palette[static_cast<std::size_t>(s.item(1))].filler};
  s.drop(4);
}

void word_setpal() { set_palette_of_bmp("/DRAUN/DRAUNIAN/QUIDRO.BMP"); }

// ( name -- )
void word_loadpal() {
  if (!main_has(1)) return;
  std::uint8_t name[kTextHolder];
  pop_into_holder(name);
  set_palette_of_bmp(std::string(c_str(name)) + ".BMP");
}

}  // namespace korva
