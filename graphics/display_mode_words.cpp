// The words of the return to text mode.
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"

namespace korva {

void word_txt() { text_mode(); }
void word_txt_force() { force_text_mode(); }

}  // namespace korva
