// Loading the graphics module from the executable's folder.
#include "graphics/graphics_module.hpp"

#include <dlfcn.h>
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "build_identity.hpp"
#include "platform/file_bytes.hpp"

namespace korva {

namespace {

std::filesystem::path module_path() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path() / kGraphicsModuleFile;
}

// Why the module could not be had, for the user: empty while it loads.
std::string& unusable_reason() {
  static std::string reason;
  return reason;
}

const GraphicsModuleTable* unusable(const std::filesystem::path& path, const std::string& why) {
  unusable_reason() = path.string() + " " + why;
  return nullptr;
}

// What the start of the file says it is.
enum class ModuleFile { shared_object, cut_short, something_else };

// A copy cut short (a half-finished install) would fault inside the
// dynamic loader, which maps the file and trusts its tables: the section
// headers, which come last, must lie within the file.
ModuleFile examine(const std::filesystem::path& path) {
  const std::optional<std::string> head = platform::read_file_bytes(path, sizeof(Elf64_Ehdr));
  if (!head) return ModuleFile::something_else;
  if (head->size() < SELFMAG || std::memcmp(head->data(), ELFMAG, SELFMAG) != 0) return ModuleFile::something_else;
  if (head->size() < sizeof(Elf64_Ehdr)) return ModuleFile::cut_short;
  if ((*head)[EI_CLASS] != ELFCLASS64) return ModuleFile::something_else;
  Elf64_Ehdr header;
  std::memcpy(&header, head->data(), sizeof header);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shoff == 0) return ModuleFile::cut_short;
  const std::uintmax_t end = header.e_shoff + std::uintmax_t{header.e_shnum} * header.e_shentsize;
  return end >= header.e_shoff && end <= size ? ModuleFile::shared_object : ModuleFile::cut_short;
}

const GraphicsModuleTable* load_module() {
  const std::filesystem::path path = module_path();
  if (path.empty()) return unusable(kGraphicsModuleFile, "cannot be found: the program's own folder is unknown");
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return unusable(path, "is missing");
  switch (examine(path)) {
    case ModuleFile::shared_object: break;
    case ModuleFile::cut_short: return unusable(path, "is not whole (a copy cut short?)");
    case ModuleFile::something_else: return unusable(path, "is no module (not a shared object)");
  }
  // Every symbol is bound now: a module that needs what this executable
  // lacks fails here rather than in the middle of a word.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    return unusable(path, std::string("cannot be loaded: ") + (why ? why : "unknown error"));
  }
  auto* entry = reinterpret_cast<GraphicsModuleEntry*>(dlsym(module, kGraphicsModuleEntry));
  const GraphicsModuleTable* table = entry ? entry() : nullptr;
  if (!table || !table->build_identity || std::strcmp(table->build_identity, kBuildIdentity) != 0) {
    dlclose(module);
    return unusable(path, "comes from another build of varno234");
  }
  // Kept loaded to the end of the run.
  return table;
}

}  // namespace

const GraphicsModuleTable* graphics_module() {
  static const GraphicsModuleTable* const table = load_module();
  return table;
}

void report_missing_graphics_module() {
  static bool reported = false;
  if (reported || graphics_module()) return;
  reported = true;
  std::fprintf(stderr, "varno234: no graphics: the graphics module %s\n", unusable_reason().c_str());
}

}  // namespace korva
