// Words whose subsystem is not built yet run as words without effect. Each
// definition here is weak: the subsystem's own definition replaces it.
#include "core/word_routines.hpp"

namespace korva {

#define KORVA_ROUTINE(routine, name) [[gnu::weak]] void routine() {}
#include "core/word_routines.inc"
#undef KORVA_ROUTINE

}  // namespace korva
