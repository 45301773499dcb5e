/*
 * Turns environment variables into one cached record and makes the drive's folders at the same
 * moment. The accessors go through load(), which fills the record when it is empty. A reload
 * empties it, so references handed out earlier must not be used afterwards.
 */
#include "platform/settings.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/dos_path.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string env_or(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  // A variable set to an empty string counts as unset.
  return (v && *v) ? std::string(v) : fallback;
}

fs::path default_root() {
  // A relative XDG_DATA_HOME is passed over in favour of HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "korva" / "c";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "korva" / "c";
}

// Works on the text alone and resolves no symbolic links: "/x/./y/../z/" becomes "/x/z/", then
// "/x/z".
fs::path normalised(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) abs = p;
  fs::path n = abs.lexically_normal();
  // "/x/y/" normalises to "/x/y/" with an empty last element; drop it.
  if (n.has_relative_path() && n.filename().empty()) n = n.parent_path();
  return n;
}

Settings read_settings() {
  Settings s;
  s.root = normalised(env_or("KORVA_ROOT", default_root().string()));
  // Absolute, so that a CD never moves the log.
  s.cmdlog = env_or("KORVA_CMDLOG", "");
  if (!s.cmdlog.empty()) s.cmdlog = normalised(s.cmdlog).string();
  s.cmd_dry = env_or("KORVA_CMDDRY", "") == "1";
  s.com1 = env_or("KORVA_COM1", s.com1);
  s.com2 = env_or("KORVA_COM2", s.com2);
  return s;
}

std::optional<Settings>& current() {
  static std::optional<Settings> s;
  return s;
}

const Settings& load() {
  auto& s = current();
  if (!s) {
    s = read_settings();
    s->drive_made = prepare_drive(s->root);
  }
  return *s;
}

// A first program text for a new drive: one word that greets.
constexpr const char* kDemoText = "hi\r\n";

}  // namespace

bool prepare_drive(const fs::path& root) {
  std::error_code ec;
  // Asked before the folders are made, since create_directories makes the root too and no drive
  // would then look new.
  const bool fresh = !fs::exists(root, ec);
  fs::create_directories(root / "draun" / "draunian", ec);
  if (!fresh || ec) return false;
  replace_file(root / "draun" / "draunian" / "DEMO.TXT", kDemoText);
  return true;
}

const Settings& settings() { return load(); }

void reload_settings() {
  current().reset();
  forget_current_folder();
}

const fs::path& korva_root() { return load().root; }

}  // namespace platform
