#include "platform/file_matches.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/dos_path.hpp"
#include "platform/work_files.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Whether the entry `name` of `folder` is one that `pattern` may name.
// Hidden host files are named only by a pattern that starts with a dot; the
// environment's own work files and names holding a control byte never.
bool may_name(const fs::path& folder, const std::string& name, const std::string& pattern, MatchKind kind) {
  if (name[0] == '.' && (pattern[0] != '.' || is_work_file_name(name))) return false;
  if (holds_control_byte(name)) return false;
  std::error_code ec;
  if (kind == MatchKind::folders_too) return fs::exists(fs::symlink_status(folder / name, ec));
  // A file is what reads as one: a link to nothing, or a chain of links
  // without end, is no file.
  const fs::file_status st = fs::status(folder / name, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

}  // namespace

Matches find_matches(const std::string& dos_arg, MatchKind kind) {
  Matches m;
  if (!valid_dos_name(dos_arg)) {  // names nothing, not even through its pattern
    m.folder = host_path(dos_arg);
    m.pattern = "*";
    return m;
  }
  std::error_code ec;
  std::string folder_arg;
  if (!has_wildcards(dos_arg) && fs::is_directory(host_path(dos_arg), ec)) {
    folder_arg = dos_arg;
    m.pattern = "*";
  } else {
    const auto cut = dos_arg.find_last_of("\\/:");
    folder_arg = cut == std::string::npos ? "." : dos_arg.substr(0, cut + 1);
    m.pattern = cut == std::string::npos ? dos_arg : dos_arg.substr(cut + 1);
    if (m.pattern.empty()) m.pattern = "*";
  }
  m.folder = host_path(folder_arg);
  if (!has_wildcards(m.pattern)) {
    // A plain name means one entry, the one every other command takes.
    const std::string name = entry_named(m.folder, m.pattern);
    if (may_name(m.folder, name, m.pattern, kind)) m.names.push_back(name);
    return m;
  }
  for (fs::directory_iterator it(m.folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (wildcard_match(m.pattern, name) && may_name(m.folder, name, m.pattern, kind)) m.names.push_back(name);
  }
  std::sort(m.names.begin(), m.names.end(), [](const std::string& a, const std::string& b) {
    const auto fa = fold_upper(a), fb = fold_upper(b);
    return fa != fb ? fa < fb : a < b;
  });
  return m;
}

namespace {

std::string apply_part(const std::string& src, const std::string& tmpl) {
  std::string out;
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] == '*') {
      if (i < src.size()) out += src.substr(i);
      break;
    }
    if (tmpl[i] == '?') {
      if (i < src.size()) out += src[i];
    } else {
      out += tmpl[i];
    }
  }
  return out;
}

void split_at_dot(const std::string& s, std::string& base, std::string& ext, bool& dotted) {
  const auto dot = s.rfind('.');
  dotted = dot != std::string::npos;
  base = dotted ? s.substr(0, dot) : s;
  ext = dotted ? s.substr(dot + 1) : std::string{};
}

}  // namespace

std::string apply_name_template(const std::string& name, const std::string& tmpl) {
  if (!has_wildcards(tmpl)) return tmpl;
  std::string nb, ne, tb, te;
  bool nd = false, td = false;
  split_at_dot(name, nb, ne, nd);
  split_at_dot(tmpl, tb, te, td);
  std::string out = apply_part(nb, tb);
  if (td) {
    const std::string ext = apply_part(ne, te);
    if (!ext.empty()) out += "." + ext;
  }
  return out;
}

}  // namespace platform
