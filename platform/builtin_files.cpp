// TYPE, DEL, REN and MORE.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/builtin_commands.hpp"
#include "platform/command_hooks.hpp"
#include "platform/console.hpp"
#include "platform/drive_boundary.hpp"
#include "platform/file_matches.hpp"
#include "platform/text_file.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// DOS's read-only attribute: a file without its owner write bit.
bool read_only(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// What DEL and REN answer "Access denied" for: a read-only file, or one
// that a link puts outside the drive.
bool access_denied(const fs::path& p) { return read_only(p) || leads_out_of_drive(p); }

// What REN renames: a folder named as it is, else the files a name or
// pattern matches.
Matches renamed_entries(const std::string& arg) {
  std::error_code ec;
  const fs::path host = host_path(arg);
  if (has_wildcards(arg) || device_of(arg) != Device::none || resolve_components(arg).empty() ||
      !fs::is_directory(host, ec))
    return find_matches(arg, MatchKind::files);
  Matches m;
  m.folder = host.parent_path().string();
  m.pattern = host.filename().string();
  m.names = {m.pattern};
  return m;
}

}  // namespace

int command_type(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (ops.empty()) {
    c.out.line("Required parameter missing");
    return 1;
  }
  FileHandle f = device_of(ops[0]) == Device::none ? dos_fopen(ops[0], "rb") : nullptr;
  if (!f) {
    if (device_of(ops[0]) == Device::nul) return 0;
    c.out.line("File not found - " + ops[0]);
    return 1;
  }
  TextReader reader(f.get());
  c.out.write(reader.rest());
  return 0;
}

int command_del(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (ops.empty()) {
    c.out.line("Required parameter missing");
    return 1;
  }
  if (device_of(ops[0]) != Device::none) return 0;
  const Matches m = find_matches(ops[0], MatchKind::files);
  const bool each = has_switch(c.args, 'P');
  if (m.names.empty()) {
    c.out.line("File not found");
    return 1;
  }
  if (!each && (m.pattern == "*" || m.pattern == "*.*") &&
      !ask_yes_no(c.out, "All files in directory will be deleted!\nAre you sure (Y/N)?"))
    return 0;
  int denied = 0;
  for (const auto& name : m.names) {
    if (each && !ask_yes_no(c.out, name + ",    Delete (Y/N)?")) continue;
    const fs::path file = fs::path(m.folder) / name;
    std::error_code ec;
    if (access_denied(file) || !fs::remove(file, ec) || ec) {
      c.out.line("Access denied");
      ++denied;
    }
  }
  return denied ? 1 : 0;
}

int command_ren(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (ops.size() < 2) {
    c.out.line("Required parameter missing");
    return 1;
  }
  if (ops[1].find_first_of("\\/:") != std::string::npos || !valid_dos_name(ops[1])) {
    c.out.line("Invalid parameter");
    return 1;
  }
  const Matches m = renamed_entries(ops[0]);
  int failures = m.names.empty() ? 1 : 0;
  int denied = 0;
  for (const auto& name : m.names) {
    const std::string new_name = apply_name_template(name, ops[1]);
    const fs::path from = fs::path(m.folder) / name;
    if (access_denied(from)) {
      c.out.line("Access denied");
      ++denied;
      continue;
    }
    bool taken = new_name.empty();
    std::error_code ec;
    for (fs::directory_iterator it(m.folder, ec), end; !ec && it != end; it.increment(ec))
      if (same_ignoring_case(it->path().filename().string(), new_name) && it->path().filename() != name) taken = true;
    if (!taken) fs::rename(from, fs::path(m.folder) / new_name, ec);
    if (taken || ec) ++failures;
  }
  if (failures) c.out.line("Duplicate file name or file not found");
  return failures || denied ? 1 : 0;
}

int command_more(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  FileHandle own;
  std::FILE* in = c.in;
  if (!in && !ops.empty()) {
    own = dos_fopen(ops[0], "rb");
    if (!own) {
      c.out.line("Cannot access file " + ops[0]);
      return 1;
    }
    in = own.get();
  }
  if (!in) return 0;
  TextReader reader(in);
  std::string line;
  int rows = 0;
  while (reader.get_line(line)) {
    const int height = line.empty() ? 1 : static_cast<int>((line.size() + 79) / 80);
    if (c.out.to_console() && rows + height > 24) {
      c.out.write("-- More --");
      console_sync();
      const std::uint8_t key = command_hooks.wait_key();
      c.out.write("\r          \r");
      if (key == 'q' || key == 'Q' || key == 27 || key == 3) return 0;
      rows = 0;
    }
    rows += height;
    c.out.line(line);
  }
  return 0;
}

}  // namespace platform
