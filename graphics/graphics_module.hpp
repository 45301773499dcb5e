#pragma once
// The graphics module. The code that draws through the graphics library is
// built as a shared module that lives beside the executable and is loaded
// the first time graphics are used, so that a run that never uses them
// never maps the library and the X client libraries behind it. The module
// takes what it needs of the rest of the program from the executable; the
// executable reaches the module only through the table below, whose
// entries graphics_module.inc lists.
//
// Made, found and checked: graphics/module/ is built into
// varno234-graphics.so, which the build puts beside varno234. On the first
// graphics call varno234 looks for it in its own folder (/proc/self/exe's)
// and nowhere else. The file must be a whole 64-bit ELF shared object (its
// section headers within it: a copy cut short would fault in the dynamic
// loader); it is loaded with every symbol bound at once; its table must
// carry this build's digest (graphics/build_identity.cmake: the sources and
// the compile flags). A module that fails any of these is not used for the
// whole run: graphics go on as without a display, and one line on stderr
// says why.
#include <array>
#include <cstddef>

#include "core/word_routines.hpp"
#include "graphics/folder_dialog.hpp"
#include "graphics/palette.hpp"
#include "graphics/screen.hpp"

namespace korva {

// The module's file name, in the executable's folder.
inline constexpr const char kGraphicsModuleFile[] = "varno234-graphics.so";
// The module's one entry point: extern "C" const GraphicsModuleTable* ().
inline constexpr const char kGraphicsModuleEntry[] = "korva_graphics_module";

// The word routines' places in the table.
enum class GraphicsModuleWord : std::size_t {
#define KORVA_GRAPHICS_CALL(routine)
#define KORVA_GRAPHICS_WORD(routine, without) routine,
#include "graphics/graphics_module.inc"
#undef KORVA_GRAPHICS_CALL
#undef KORVA_GRAPHICS_WORD
  count
};

struct GraphicsModuleTable {
  // The build the module comes from, first so that a module of another
  // build is recognised before anything else of it is read.
  const char* build_identity;
#define KORVA_GRAPHICS_CALL(routine) decltype(&::korva::routine) routine;
#define KORVA_GRAPHICS_WORD(routine, without)
#include "graphics/graphics_module.inc"
#undef KORVA_GRAPHICS_CALL
#undef KORVA_GRAPHICS_WORD
  std::array<void (*)(), static_cast<std::size_t>(GraphicsModuleWord::count)> words;
};

using GraphicsModuleEntry = const GraphicsModuleTable*();

// The module's table, the module loaded on the first call; nullptr for the
// whole run when it cannot be loaded: missing, cut short or no module at
// all, of another build, or a library it needs missing.
const GraphicsModuleTable* graphics_module();
// Says on stderr why there is no module, the first time it is asked (the
// console shows only what a machine without a display would show).
void report_missing_graphics_module();

}  // namespace korva
