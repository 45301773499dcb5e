// The graphics module's entry point: its table, in the order of
// graphics_module.inc.
#include "build_identity.hpp"
#include "graphics/graphics_module.hpp"

// C linkage keeps the name unmangled, so it can be looked up by this exact string.
extern "C" const korva::GraphicsModuleTable* korva_graphics_module() {
  using namespace korva;
  // The list is expanded twice: calls fill members by name, which must follow declaration order,
  // and words fill an array by position, so reordering the list's words shifts their indices.
  static constexpr GraphicsModuleTable table = {
      .build_identity = kBuildIdentity,
#define KORVA_GRAPHICS_CALL(routine) .routine = &routine,
#define KORVA_GRAPHICS_WORD(routine, without)
#include "graphics/graphics_module.inc"
#undef KORVA_GRAPHICS_CALL
#undef KORVA_GRAPHICS_WORD
      .words = {{
#define KORVA_GRAPHICS_CALL(routine)
#define KORVA_GRAPHICS_WORD(routine, without) &routine,
#include "graphics/graphics_module.inc"
#undef KORVA_GRAPHICS_CALL
#undef KORVA_GRAPHICS_WORD
      }},
  };
  // The table has static storage, so the pointer outlives the call and every call returns the same
  // one.
  return &table;
}
