// The words of the return to text mode.
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"

namespace korva {

void VELTRAMONItxt() { txt(); }
void VELTRAMONItxt_force() { txt_force(); }

}  // namespace korva
