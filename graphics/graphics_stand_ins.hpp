#pragma once
// What the graphics module's words do when there is no module: exactly what
// they do with the module on a machine without a display. They check and
// take their operands, push what they push there, and enter graphics as the
// mode sets do without the module (the message printed, the run going on).
// graphics_module.inc names each word's stand-in.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/state.hpp"
#include "dos/file_slots.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/screen.hpp"
#include "graphics/vector_drawing.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/text_primitives.hpp"

namespace korva::without_module {

// N main-stack items, or nothing when fewer are there.
template <std::int32_t N>
void takes() {
  if (!main_has(N)) return;
  for (std::int32_t i = 0; i < N; ++i) pop_free();
}

// N var-stack cells, or nothing when fewer are there.
template <std::int32_t N>
void takes_cells() {
  if (var_has(N)) var_depth -= N;
}

inline void nothing() {}

// No mouse: the buttons up, the mouse still.
inline void pushes_no() { push_flag(false); }

// ( -- x y ) in graphics mode: the pointer's place without a mouse.
inline void mousexy() {
  if (graphics_on == 0) return;
  push_int(1);
  push_int(1);
}

// The captures, in graphics mode, say that there was no screen to save.
inline void report_no_capture() {
  std::string name = pop_file_name();
  if (name.size() > kTextCap) name.resize(kTextCap);
  print_line(("  CANNOT WRITE " + name + ".BMP  ").c_str());
}

inline void screenbmp() {
  if (graphics_on == 0 || !main_has(1)) return;
  report_no_capture();
}

inline void xyscreenbmp() {
  if (graphics_on == 0 || !main_has(5)) return;
  for (int i = 0; i < 4; ++i) pop_free();
  report_no_capture();
}

// The shows take their items when the name (item `name_item`) is not empty.
inline bool show_operands(std::int32_t items, std::int32_t name_item) {
  return main_has(items) && main_item(name_item)[0] != 0;
}

// ( name -- ): graphics with the pointer, no picture, back to text mode.
inline void flash() {
  if (!show_operands(1, 1)) return;
  pop_free();
  enter_graphics_with_pointer();
  text_mode();
}

// ( secs name -- )
inline void flashsec() {
  if (!show_operands(2, 1)) return;
  pop_free();
  pop_free();
  if (graphics_on == 0) enter_graphics_mode();
}

// ( secs name x y -- ): xyflash, flashflash, rainbowflash.
inline void shows_at() {
  if (!show_operands(4, 3)) return;
  for (int i = 0; i < 4; ++i) pop_free();
  if (graphics_on == 0) enter_graphics_mode();
}

// ( x1 y1 x2 y2 c -- angle ): the angle is worked out without a screen.
inline void vector_line() {
  if (!main_has(5)) return;
  pop_free();
  vector_drawing::Point a, b;
  b.y = pop_int();
  b.x = pop_int();
  a.y = pop_int();
  a.x = pop_int();
  push_int(vector_drawing::draw_line(a, b, vector_drawing::kNoWindow, [](std::int32_t, std::int32_t) {}));
}

// ( x y size code -- ): each shape drawn takes a random number for its shade.
inline void vector_cube() {
  if (!main_has(4)) return;
  pop_free();
  const std::int32_t size = pop_int();
  pop_free();
  pop_free();
  for (const std::int32_t k : vector_drawing::cube_divisors(size))
    if (k != 0) (void)std::rand();
}

}  // namespace korva::without_module
