// The five words of the scene library. Only `zuq_atect` does anything: it
// lists a folder tree, puts the library's constants back into their start
// state and builds a ten-item test list.
#include <memory>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/folder_listing.hpp"
#include "scene3d/scene_maths.hpp"
#include "scene3d/zuq_geometric_design.hpp"
#include "scene3d/zuq_greentonation.hpp"
#include "text/text_primitives.hpp"

namespace korva {

void VELTRAMONIzuq_atect() {
  if (!main_has(1)) return;
  pop_into_views(1);  // into s18, cut to 250 characters
  list_folder_tree(view(0));
  // The list of an earlier use goes with its replacement.
  zuq_atect_vector = std::make_unique<zuq_Vector<std::int32_t>>();
  zuq_atect_initvars();
  zuq_greentonation_initvars();
  zuq_geometric_design_initvars();
  for (std::int32_t i = 1; i <= 10; ++i) zuq_Vector_addElement__it(*zuq_atect_vector, i);
}

void VELTRAMONIzuq_atect_start() {}
void VELTRAMONIzuq_atect_display() {}
void VELTRAMONIzuq_atect_complete() {}
void VELTRAMONIzuq_atect_init_test() {}

}  // namespace korva
