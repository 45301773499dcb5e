/*
 * Turns a command word into a program to start, and DOS-style arguments into host paths.
 * find_program makes a list of candidate names and takes the first that passes the file test,
 * trying the word's own place before PATH. host_argument judges each argument by its form first
 * and looks at the disk only when the form leaves it open.
 */
#include "platform/program_search.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dos_path.hpp"
#include "platform/settings.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The folder part is cut off first, so a dot in a folder name gives no extension: "A.B\RUN" gives
// "", "C:run.bat" gives "BAT".
std::string extension_of(const std::string& word) {
  const auto cut = word.find_last_of("\\/:");
  const std::string name = cut == std::string::npos ? word : word.substr(cut + 1);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string{} : fold_upper(name.substr(dot + 1));
}

bool is_dos_program_extension(const std::string& ext) { return ext == "COM" || ext == "EXE" || ext == "BAT"; }

// Other extensions do not count: "A.TXT" is tried as A.TXT.COM, A.TXT.EXE, A.TXT.BAT and last
// A.TXT.
std::vector<std::string> candidates(const std::string& word) {
  if (is_dos_program_extension(extension_of(word))) return {word};
  return {word + ".COM", word + ".EXE", word + ".BAT", word};
}

bool acceptable(const std::string& host, bool batch) {
  struct stat st {};
  // A folder can pass the X_OK test below, so the file type is tested first.
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return access(host.c_str(), batch ? R_OK : X_OK) == 0;
}

FoundProgram found(const std::string& host, const std::string& cand) {
  const bool batch = extension_of(cand) == "BAT";
  if (!acceptable(host, batch)) return {};
  return {batch ? FoundProgram::Kind::batch : FoundProgram::Kind::host, host};
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A relative name with a ".." in it ("../x", "a/../../x").
bool climbs(const std::string& arg) {
  if (arg[0] == '/') return false;
  // Whole parts are compared: "a/../x" climbs, "a..b" does not. At the last part j is the size, so
  // i ends one past it and the loop stops.
  for (std::size_t i = 0; i <= arg.size();) {
    std::size_t j = arg.find('/', i);
    if (j == std::string::npos) j = arg.size();
    if (arg.compare(i, j - i, "..") == 0) return true;
    i = j + 1;
  }
  return false;
}

}  // namespace

FoundProgram find_program(const std::string& word) {
  if (word.empty() || !valid_dos_name(word) || device_of(word) != Device::none) return {};
  const auto cands = candidates(word);
  for (const auto& cand : cands)
    if (auto f = found(host_path(cand), cand); f.kind != FoundProgram::Kind::none) return f;
  if (word.find_first_of("\\/") != std::string::npos || has_drive_letter(word)) return {};

  const char* path_env = std::getenv("PATH");
  const std::string path = path_env ? path_env : "";
  std::size_t i = 0;
  // An empty PATH still gives one pass, whose empty folder is skipped below.
  while (i <= path.size()) {
    std::size_t j = path.find(':', i);
    if (j == std::string::npos) j = path.size();
    const std::string dir = path.substr(i, j - i);
    i = j + 1;
    if (dir.empty() || dir[0] != '/') continue;  // only absolute folders
    for (const auto& cand : cands) {
      if (auto f = found((fs::path(dir) / cand).string(), cand); f.kind != FoundProgram::Kind::none) return f;
      // Only the name is lowered, never the folder; the kind still comes from `cand`.
      if (auto f = found((fs::path(dir) / lower(cand)).string(), cand); f.kind != FoundProgram::Kind::none) return f;
    }
  }
  return {};
}

std::string host_argument(const std::string& arg) {
  if (arg.empty() || arg[0] == '-' || arg[0] == '+') return arg;
  // A ".." goes up as DOS goes up, never above the root.
  if (has_drive_letter(arg) || arg.find('\\') != std::string::npos || climbs(arg)) return host_path(arg);
  std::error_code ec;
  if (arg[0] == '/') {
    // "/dos/x" gives "dos"; "/" and "//x" give an empty name and stay unchanged.
    const auto first = arg.substr(1, arg.find('/', 1) == std::string::npos ? std::string::npos : arg.find('/', 1) - 1);
    if (first.empty()) return arg;
    for (fs::directory_iterator it(korva_root(), ec), end; !ec && it != end; it.increment(ec))
      if (same_ignoring_case(it->path().filename().string(), first)) return host_path(arg);
    return arg;
  }
  // symlink_status does not follow the link, so a dangling link counts as existing. The name as
  // written wins over a case variant.
  if (fs::exists(fs::symlink_status(current_host_folder() / arg, ec))) return arg;
  const std::string h = host_path(arg);
  return fs::exists(fs::symlink_status(h, ec)) ? h : arg;
}

// Keeps count and order, so a caller can replace out[0] afterwards.
std::vector<std::string> host_arguments(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  out.reserve(args.size());
  for (const auto& a : args) out.push_back(host_argument(a));
  return out;
}

}  // namespace platform
