#include "platform/dos_path.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <optional>
#include <system_error>

#include "platform/drive_boundary.hpp"
#include "platform/settings.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Where a name that is not valid leads: below a file, where nothing can be.
constexpr const char* kNowhere = "/dev/null/invalid-name";

std::optional<std::vector<std::string>>& stored_folder() {
  static std::optional<std::vector<std::string>> folder;
  return folder;
}

fs::path join(const fs::path& root, const std::vector<std::string>& comps) {
  fs::path p = root;
  for (const auto& c : comps) p /= c;
  return p;
}

// Components of `host` below `root`, or nothing when it lies outside.
std::optional<std::vector<std::string>> below_root(const fs::path& host, const fs::path& root) {
  std::error_code ec;
  const fs::path h = fs::weakly_canonical(host, ec);
  if (ec) return std::nullopt;
  const fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  auto hi = h.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri, ++hi) {
    if (ri->empty()) continue;  // trailing separator of the root
    if (hi == h.end() || *hi != *ri) return std::nullopt;
  }
  std::vector<std::string> comps;
  for (; hi != h.end(); ++hi)
    if (!hi->empty() && *hi != ".") comps.push_back(hi->string());
  return comps;
}

const std::vector<std::string>& folder_components() {
  auto& folder = stored_folder();
  if (!folder) {
    const fs::path& root = korva_root();
    std::error_code ec;
    auto comps = below_root(fs::current_path(ec), root);
    folder = comps.value_or(std::vector<std::string>{});
    if (chdir(join(root, *folder).c_str()) != 0) {
      folder->clear();
      (void)chdir(root.c_str());
    }
  }
  return *folder;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string base_name_of(const std::string& dos_path) {
  std::string s = trimmed(dos_path);
  if (!s.empty() && s.back() == ':') s.pop_back();  // "COM1:" names the device too
  const auto cut = s.find_last_of("\\/:");
  if (cut != std::string::npos) s = s.substr(cut + 1);
  const auto dot = s.find('.');
  if (dot != std::string::npos) s = s.substr(0, dot);
  return fold_upper(trimmed(s));
}

char fold_upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string fold_upper(std::string s) {
  for (auto& c : s) c = fold_upper_char(c);
  return s;
}

bool same_ignoring_case(const std::string& a, const std::string& b) { return fold_upper(a) == fold_upper(b); }

Device device_of(const std::string& dos_path) {
  const std::string base = base_name_of(dos_path);
  if (base == "NUL") return Device::nul;
  if (base == "COM1") return Device::com1;
  if (base == "COM2") return Device::com2;
  return Device::none;
}

std::vector<std::string> resolve_components(const std::string& dos_path) {
  std::string s = trimmed(dos_path);
  if (has_drive_letter(s)) s.erase(0, 2);
  std::replace(s.begin(), s.end(), '\\', '/');
  std::vector<std::string> comps;
  if (s.empty() || s[0] != '/') comps = folder_components();
  const fs::path& root = korva_root();
  std::size_t i = 0;
  while (i <= s.size()) {
    std::size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    const std::string part = s.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!comps.empty()) comps.pop_back();
      continue;
    }
    comps.push_back(entry_named(join(root, comps), part));
  }
  return comps;
}

bool has_drive_letter(const std::string& s) {
  return s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

bool on_another_drive(const std::string& dos_path) {
  const std::string s = trimmed(dos_path);
  return has_drive_letter(s) && fold_upper(s.substr(0, 1)) != "C";
}

bool holds_control_byte(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool valid_dos_name(const std::string& dos_path) {
  const std::string s = trimmed(dos_path);
  return !on_another_drive(s) && !holds_control_byte(s);
}

std::string entry_named(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
  const std::string want = fold_upper(name);
  std::optional<std::string> best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (fold_upper(entry) == want && (!best || entry < *best)) best = std::move(entry);
  }
  return best.value_or(name);
}

namespace {

std::string device_host_path(Device device) {
  switch (device) {
    case Device::nul: return "/dev/null";
    case Device::com1: return settings().com1;
    case Device::com2: return settings().com2;
    case Device::none: break;
  }
  return {};
}

}  // namespace

std::string host_path(const std::string& dos_path) {
  if (!valid_dos_name(dos_path)) return kNowhere;
  if (const Device device = device_of(dos_path); device != Device::none) return device_host_path(device);
  return join(korva_root(), resolve_components(dos_path)).string();
}

Device device_at(const fs::path& host) {
  for (const Device device : {Device::nul, Device::com1, Device::com2})
    if (host == device_host_path(device)) return device;
  return Device::none;
}

std::string current_folder() {
  std::string out;
  for (const auto& c : folder_components()) out += "\\" + c;
  return out.empty() ? "\\" : out;
}

fs::path current_host_folder() { return join(korva_root(), folder_components()); }

bool change_folder(const std::string& dos_path) {
  if (trimmed(dos_path).empty() || !valid_dos_name(dos_path) || device_of(dos_path) != Device::none) return false;
  // The current folder stays inside the drive: commands and programs
  // would otherwise make and change their files elsewhere. It is the
  // folder a link leads to, not the link: ".." then means the same folder
  // to a command and to a program started there.
  int error = 0;
  const fs::path place = place_named(join(korva_root(), resolve_components(dos_path)), error);
  std::error_code ec;
  if (error || !fs::is_directory(place, ec)) return false;
  auto comps = below_root(place, korva_root());
  if (!comps || chdir(place.c_str()) != 0) return false;
  stored_folder() = std::move(*comps);
  return true;
}

bool holds_current_folder(const std::string& dos_path) {
  if (!valid_dos_name(dos_path)) return false;
  const auto comps = resolve_components(dos_path);
  if (comps.empty()) return false;
  // Where the name leads on the host, through the links on the way: a
  // folder reached through a link to one above it is that folder. A link
  // named itself is renamed or removed as a link.
  const fs::path host = join(korva_root(), comps);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(host, ec))) return false;
  const fs::path place = fs::weakly_canonical(host, ec);
  if (ec) return false;
  const fs::path current = fs::weakly_canonical(current_host_folder(), ec);
  if (ec) return false;
  const fs::path below = current.lexically_relative(place);
  return !below.empty() && *below.begin() != "..";
}

void forget_current_folder() { stored_folder().reset(); }

std::string dos_form(const fs::path& host) {
  auto comps = below_root(host, korva_root());
  if (!comps) return {};
  std::string out;
  for (const auto& c : *comps) out += "\\" + c;
  return out.empty() ? "\\" : out;
}

bool has_wildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // One pass over the name. A '*' takes nothing at first; when what follows
  // fails, the last '*' takes one character more and what follows it is
  // tried again from there. Going back to an earlier '*' would never help:
  // taking more there only moves the part up to the last '*' to the right,
  // and the last '*' can take those characters itself. So a match costs at
  // most the name's length times the pattern's, whatever the pattern.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos;  // the last '*' passed
  std::size_t star_takes_to = 0;              // where the name stands after what it takes
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_takes_to = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || fold_upper_char(pattern[p]) == fold_upper_char(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_takes_to;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int dos_open(const std::string& dos_path, int flags, int create_mode) {
  switch (device_of(dos_path)) {
    case Device::none: return open_regular_file(host_path(dos_path), flags, create_mode);
    case Device::nul: return open_device(host_path(dos_path), flags);
    case Device::com1:
    case Device::com2: break;
  }
  errno = ENXIO;
  return -1;
}

int open_for_input(const std::string& dos_path) {
  const Device device = device_of(dos_path);
  if (device == Device::com1 || device == Device::com2) return open_device(host_path(dos_path), O_RDONLY);
  return dos_open(dos_path, O_RDONLY);
}

FileHandle dos_fopen(const std::string& dos_path, const char* mode) {
  const std::string m = host_fopen_mode(mode);
  if (m.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  return stream_on(dos_open(dos_path, open_flags_of(m)), m);
}

}  // namespace platform
