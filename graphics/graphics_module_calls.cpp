// The executable's side of the graphics module: every routine that
// graphics_module.inc lists is defined here under its own name, loads the
// module on its first call and goes on in the module's routine.
//
// Without the module there is no screen to be had: the mode sets fail as on
// a machine without a display (the flag raised, their message printed, the
// run going on in text mode; why, on stderr once), files are not read
// through the library, and the words of the module do what they do without
// a screen (graphics_stand_ins.hpp).
//
// These definitions stay out of the executable's exported symbols, so that
// the module's own routines of the same names always bind to themselves.
#include "graphics/graphics_module.hpp"

#include <utility>

#include "graphics/display_mode.hpp"
#include "graphics/graphics_stand_ins.hpp"
#include "text/console_output.hpp"

#define KORVA_EXECUTABLE_SIDE __attribute__((visibility("hidden")))

namespace korva {

namespace {

// The module's routine `Entry` with `args`, or `without()` when there is no
// module.
template <auto Entry, typename Without, typename... Args>
auto in_module(Without without, Args&&... args) {
  if (const GraphicsModuleTable* module = graphics_module()) return (module->*Entry)(std::forward<Args>(args)...);
  return without();
}

// A mode set without the module: as when no display can be opened.
bool no_mode(const char* message) {
  report_missing_graphics_module();
  graphics_on = -1;
  if (message) console_puts(message);
  return false;
}

}  // namespace

#define KORVA_GRAPHICS_CALL(routine)
#define KORVA_GRAPHICS_WORD(routine, without)                                 \
  KORVA_EXECUTABLE_SIDE void routine() {                                      \
    if (const GraphicsModuleTable* module = graphics_module())                \
      module->words[static_cast<std::size_t>(GraphicsModuleWord::routine)](); \
    else                                                                      \
      without_module::without();                                              \
  }
#include "graphics/graphics_module.inc"
#undef KORVA_GRAPHICS_CALL
#undef KORVA_GRAPHICS_WORD

using Table = GraphicsModuleTable;

KORVA_EXECUTABLE_SIDE bool enter_graphics_mode() {
  return in_module<&Table::enter_graphics_mode>([] { return no_mode(kNoGraphicsModeMessage); });
}

KORVA_EXECUTABLE_SIDE bool enter_graphics_for_setup() {
  return in_module<&Table::enter_graphics_for_setup>([] { return no_mode(nullptr); });
}

KORVA_EXECUTABLE_SIDE bool enter_graphics_with_pointer() {
  return in_module<&Table::enter_graphics_with_pointer>([] { return no_mode(kNoGraphicsModeMessage); });
}

KORVA_EXECUTABLE_SIDE bool enter_test_mode() {
  return in_module<&Table::enter_test_mode>([] { return no_mode(kNoTestModeMessage); });
}

KORVA_EXECUTABLE_SIDE void show_new_pointer() {
  in_module<&Table::show_new_pointer>([] {});
}

KORVA_EXECUTABLE_SIDE bool load_bmp_palette(const std::string& dos_name, Palette& palette) {
  return in_module<&Table::load_bmp_palette>([] { return false; }, dos_name, palette);
}

KORVA_EXECUTABLE_SIDE int run_folder_dialog(char* path) {
  return in_module<&Table::run_folder_dialog>([] { return 0; }, path);
}

}  // namespace korva
