# Writes build_identity.hpp: a digest of every source file the executable and
# the graphics module are built from, and of the build's configuration
# (compiler, build type and compile flags, as CONFIGURATION_FILE holds them).
# Both hold it, and the executable refuses a module whose digest differs
# (one left from another build, or compiled otherwise) rather than run code
# made for other sources or other layouts.
#
#   cmake -DSOURCE_DIR=... -DCONFIGURATION_FILE=... -DOUTPUT=... -P build_identity.cmake
include(${SOURCE_DIR}/scripts/source_folders.cmake)
list(APPEND KORVA_SOURCE_FOLDERS ${KORVA_GRAPHICS_MODULE_FOLDER})
list(TRANSFORM KORVA_SOURCE_FOLDERS PREPEND ${SOURCE_DIR}/ OUTPUT_VARIABLE patterns)
list(TRANSFORM patterns APPEND /*)
file(GLOB files LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR} ${patterns})
list(SORT files)
file(READ ${CONFIGURATION_FILE} inputs)
foreach(file IN LISTS files)
  file(SHA256 ${SOURCE_DIR}/${file} digest)
  string(APPEND inputs "${file} ${digest}\n")
endforeach()
string(SHA256 identity "${inputs}")
string(SUBSTRING ${identity} 0 32 identity)

# Not inline: each side keeps a copy of its own, which the module's symbols
# cannot bind to the executable's.
set(text "#pragma once\n// Made by the build (graphics/build_identity.cmake).\nnamespace korva {\nconstexpr char kBuildIdentity[] = \"${identity}\";\n}  // namespace korva\n")
# Left as it is when unchanged, so that nothing is rebuilt for it.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${text}" @ONLY)
