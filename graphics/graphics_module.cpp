// Loading the graphics module from the executable's folder.
#include "graphics/graphics_module.hpp"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "build_identity.hpp"

namespace korva {

namespace {

std::filesystem::path module_path() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path() / kGraphicsModuleFile;
}

const GraphicsModuleTable* load_module() {
  const std::filesystem::path path = module_path();
  if (path.empty()) return nullptr;
  // Every symbol is bound now: a module that needs what this executable
  // lacks fails here rather than in the middle of a word.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return nullptr;
  auto* entry = reinterpret_cast<GraphicsModuleEntry*>(dlsym(module, kGraphicsModuleEntry));
  const GraphicsModuleTable* table = entry ? entry() : nullptr;
  if (!table || !table->build_identity || std::strcmp(table->build_identity, kBuildIdentity) != 0) {
    dlclose(module);
    return nullptr;
  }
  // Kept loaded to the end of the run.
  return table;
}

}  // namespace

const GraphicsModuleTable* graphics_module() {
  static const GraphicsModuleTable* const table = load_module();
  return table;
}

}  // namespace korva
