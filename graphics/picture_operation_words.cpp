// The words that transform a picture buffer in place. Each takes the
// buffer's address on top of its operands; a block that cannot hold a
// picture, or an address whose picture would reach a block the environment
// runs on, is left alone once the operands are taken.
#include "core/word_routines.hpp"
#include "graphics/picture_buffer.hpp"
#include "graphics/picture_operations.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

// ( sector -- )
void on_picture(void (*operation)(std::uint8_t*)) {
  if (!main_has(1)) return;
  if (std::uint8_t* cells = picture::writable_cells_at(as_addr(pop_int()))) operation(cells);
}

// ( n sector -- )
void on_picture(void (*operation)(std::uint8_t*, std::int32_t)) {
  if (!main_has(2)) return;
  const Addr sector = as_addr(pop_int());
  const std::int32_t n = pop_int();
  if (std::uint8_t* cells = picture::writable_cells_at(sector)) operation(cells, n);
}

}  // namespace

void word_qvp_minus_cleanse() { on_picture(picture::cleanse); }
void word_qvp_minus_invert() { on_picture(picture::invert); }
void word_qvp_minus_convert_minus_to_minus_01() { on_picture(picture::convert_to_01); }
void word_qvp_minus_reverse() { on_picture(picture::reverse); }
void word_qvp_minus_sharp() { on_picture(picture::sharp); }
void word_qvp_minus_contrast() { on_picture(picture::contrast); }
void word_qvp_minus_contrast2() { on_picture(picture::contrast2); }
void word_qvp_minus_up_minus_colors() { on_picture(picture::up_colors); }
void word_qvp_minus_contours() { on_picture(picture::contours); }
void word_qvp_minus_threshold() { on_picture(picture::threshold); }
void word_qvp_minus_xy_minus_switch() { on_picture(picture::xy_switch); }
void word_qvp_minus_rotate() { on_picture(picture::rotate); }
void word_qvp_minus_stretch() { on_picture(picture::stretch); }
void word_qvp_minus_normal() { on_picture(picture::normal); }
void word_qvp_minus_kinky() { on_picture(picture::kinky); }
void word_qvp_minus_polish() { on_picture(picture::polish); }
void word_qvp_minus_num_minus_mover() { on_picture(picture::num_mover); }
void word_qvp_minus_mover() {
  on_picture([](std::uint8_t* cells) { picture::num_mover(cells, 3); });
}

// ( fill angle sector -- )
void word_qvp_minus_angel() {
  if (!main_has(3)) return;
  const Addr sector = as_addr(pop_int());
  const std::int32_t tenths = pop_int();
  const std::int32_t fill = pop_int();
  if (std::uint8_t* cells = picture::writable_cells_at(sector)) picture::angel(cells, fill, tenths);
}

}  // namespace korva
