// The words that transform a picture buffer in place. Each takes the
// buffer's address on top of its operands; a buffer that cannot hold a
// picture is left alone once the operands are taken.
#include "core/word_routines.hpp"
#include "graphics/picture_buffer.hpp"
#include "graphics/picture_operations.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/number_text.hpp"

namespace korva {

namespace {

// ( sector -- )
void on_picture(void (*operation)(std::uint8_t*)) {
  if (!main_has(1)) return;
  if (std::uint8_t* cells = picture::cells_at(as_addr(pop_int()))) operation(cells);
}

// ( n sector -- )
void on_picture(void (*operation)(std::uint8_t*, std::int32_t)) {
  if (!main_has(2)) return;
  const Addr sector = as_addr(pop_int());
  const std::int32_t n = pop_int();
  if (std::uint8_t* cells = picture::cells_at(sector)) operation(cells, n);
}

}  // namespace

void VELTRAMONIqvp_signminus_cleanse() { on_picture(picture::cleanse); }
void VELTRAMONIqvp_signminus_invert() { on_picture(picture::invert); }
void VELTRAMONIqvp_signminus_convert_signminus_to_signminus_01() { on_picture(picture::convert_to_01); }
void VELTRAMONIqvp_signminus_reverse() { on_picture(picture::reverse); }
void VELTRAMONIqvp_signminus_sharp() { on_picture(picture::sharp); }
void VELTRAMONIqvp_signminus_contrast() { on_picture(picture::contrast); }
void VELTRAMONIqvp_signminus_contrast2() { on_picture(picture::contrast2); }
void VELTRAMONIqvp_signminus_up_signminus_colors() { on_picture(picture::up_colors); }
void VELTRAMONIqvp_signminus_contours() { on_picture(picture::contours); }
void VELTRAMONIqvp_signminus_threshold() { on_picture(picture::threshold); }
void VELTRAMONIqvp_signminus_xy_signminus_switch() { on_picture(picture::xy_switch); }
void VELTRAMONIqvp_signminus_rotate() { on_picture(picture::rotate); }
void VELTRAMONIqvp_signminus_stretch() { on_picture(picture::stretch); }
void VELTRAMONIqvp_signminus_normal() { on_picture(picture::normal); }
void VELTRAMONIqvp_signminus_kinky() { on_picture(picture::kinky); }
void VELTRAMONIqvp_signminus_polish() { on_picture(picture::polish); }
void VELTRAMONIqvp_signminus_num_signminus_mover() { on_picture(picture::num_mover); }
void VELTRAMONIqvp_signminus_mover() {
  on_picture([](std::uint8_t* cells) { picture::num_mover(cells, 3); });
}

// ( fill angle sector -- )
void VELTRAMONIqvp_signminus_angel() {
  if (!main_has(3)) return;
  const Addr sector = as_addr(pop_int());
  const std::int32_t tenths = pop_int();
  const std::int32_t fill = pop_int();
  if (std::uint8_t* cells = picture::cells_at(sector)) picture::angel(cells, fill, tenths);
}

}  // namespace korva
