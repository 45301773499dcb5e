// The five words of the scene library. Only `zuq_atect` does anything: it
// lists a folder tree, puts the library's constants back into their start
// state and builds a ten-item test list.
#include <memory>
#include <string>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/folder_listing.hpp"
#include "scene3d/colour.hpp"
#include "scene3d/scene_maths.hpp"
#include "scene3d/shapes.hpp"
#include "text/text_primitives.hpp"

namespace korva {

void word_zuq_atect() {
  if (!main_has(1)) return;
  pop_into_views(1);  // into view 0, cut to 250 characters
  list_folder_tree(std::string(view(0)));
  // The list of an earlier use goes with its replacement.
  maths_test_list = std::make_unique<SceneList<std::int32_t>>();
  maths_reset();
  colour_reset();
  shape_reset();
  for (std::int32_t i = 1; i <= 10; ++i) list_add(*maths_test_list, i);
}

void word_zuq_atect_start() {}
void word_zuq_atect_display() {}
void word_zuq_atect_complete() {}
void word_zuq_atect_init_test() {}

}  // namespace korva
