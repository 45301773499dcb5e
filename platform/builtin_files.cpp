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
#include "platform/file_sharing.hpp"
#include "platform/text_file.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTypePiece = 65536;
// The screen MORE fills before it asks for a key.
constexpr std::size_t kPageRows = 24;
constexpr std::size_t kPageColumns = 80;

// The rows a line of `length` characters takes on the screen.
std::size_t screen_rows_of(std::size_t length) {
  return length == 0 ? 1 : (length + kPageColumns - 1) / kPageColumns;
}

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
  // Piece by piece: a file of any size takes the memory of one piece.
  TextReader reader(f.get());
  for (std::string piece; reader.get_some(piece, kTypePiece);) c.out.write(piece);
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
    const ChangeHold hold(file);
    if (hold.refused()) {
      c.out.line("Sharing violation");
      ++denied;
    } else if (access_denied(file) || !fs::remove(file, ec) || ec) {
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
  // The folders the session stands in keep their names, as RD keeps them.
  if (holds_current_folder(ops[0])) {
    c.out.line("Access denied");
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
    const ChangeHold hold(from);
    if (hold.refused()) {
      c.out.line("Sharing violation");
      ++denied;
      continue;
    }
    // The new name is free when it means no entry, or the renamed one
    // itself (a change of case).
    const std::string meant = new_name.empty() ? std::string{} : entry_named(m.folder, new_name);
    std::error_code ec;
    const bool taken =
        new_name.empty() || (meant != name && fs::exists(fs::symlink_status(fs::path(m.folder) / meant, ec)));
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
  std::string part;
  bool line_end = false;
  std::size_t rows = 0;
  // A line is held up to a screenful and one character: one that long fills
  // the screen whatever its length, so the rest goes out as it is read.
  while (reader.get_line_part(part, kPageRows * kPageColumns + 1, line_end)) {
    std::size_t length = part.size();
    if (c.out.to_console() && rows + (line_end ? screen_rows_of(length) : kPageRows + 1) > kPageRows) {
      c.out.write("-- More --");
      console_sync();
      const std::uint8_t key = command_hooks.wait_key();
      c.out.write("\r          \r");
      if (key == 'q' || key == 'Q' || key == 27 || key == 3) return 0;
      rows = 0;
    }
    c.out.write(part);
    while (!line_end && reader.get_line_part(part, kTypePiece, line_end)) {
      length += part.size();
      c.out.write(part);
    }
    c.out.write("\n");
    rows += screen_rows_of(length);
  }
  return 0;
}

}  // namespace platform
