#include "graphics/graphics_mode.hpp"

#include "graphics/display_mode.hpp"

namespace korva {

// Graphics mode is not available yet: both stay in text mode.
void tesniinit1() {}
void tesniexinit2() { txt(); }

}  // namespace korva
