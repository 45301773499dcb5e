# The folders varno234 is built from, one per subsystem plus the platform
# layer. The build, the fuzzer's build and the build digest all read them here.
set(KORVA_SOURCE_FOLDERS core stacks text dos graphics scene3d platform)
# The graphics module's own folder: the code that includes the graphics
# library's header, built apart from varno234 (graphics/graphics_module.hpp).
set(KORVA_GRAPHICS_MODULE_FOLDER graphics/module)
