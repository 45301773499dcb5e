// COPY, TYPE, DEL, REN and MORE.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/builtin_commands.hpp"
#include "platform/file_matches.hpp"
#include "platform/text_file.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

void copied(CommandOutput& out, int n) {
  char line[64];
  std::snprintf(line, sizeof line, "%9d file(s) copied", n);
  out.line(line);
}

bool append_file(std::FILE* to, const fs::path& from) {
  FileHandle in(std::fopen(from.c_str(), "rb"));
  if (!in) return false;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0)
    if (std::fwrite(buf, 1, n, to) != n) return false;
  return !std::ferror(in.get());
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// Splits "A+B+C" into its parts (COPY's concatenation).
std::vector<std::string> plus_parts(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= s.size()) {
    std::size_t j = s.find('+', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) parts.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

}  // namespace

int command_copy(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (ops.empty()) {
    c.out.line("Required parameter missing");
    return 1;
  }
  std::vector<fs::path> sources;
  for (const auto& part : plus_parts(ops[0])) {
    const Matches m = find_matches(part, MatchKind::files);
    for (const auto& name : m.names) sources.push_back(fs::path(m.folder) / name);
  }
  if (sources.empty()) {
    c.out.line("File not found - " + ops[0]);
    copied(c.out, 0);
    return 1;
  }
  const std::string dest = ops.size() > 1 ? ops[1] : ".";
  std::error_code ec;
  const fs::path dest_host = host_path(dest);
  const bool into_folder = device_of(dest) == Device::none && fs::is_directory(dest_host, ec);

  int count = 0;
  if (into_folder) {
    for (const auto& src : sources) {
      const fs::path target = dest_host / src.filename();
      if (same_file(src, target)) {
        c.out.line("File cannot be copied onto itself");
        continue;
      }
      FileHandle out(std::fopen(target.c_str(), "wb"));
      if (!out || !append_file(out.get(), src)) {
        c.out.line("File creation error");
        continue;
      }
      ++count;
    }
  } else {
    for (const auto& src : sources) {
      if (same_file(src, dest_host)) {
        c.out.line("File cannot be copied onto itself");
        copied(c.out, 0);
        return 1;
      }
    }
    FileHandle out = dos_fopen(dest, "wb");
    if (!out) {
      c.out.line("File creation error");
      copied(c.out, 0);
      return 1;
    }
    for (const auto& src : sources)
      if (append_file(out.get(), src)) ++count;
    count = std::min(count, 1);  // several joined into one count as one
  }
  copied(c.out, count);
  return count ? 0 : 1;
}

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
  for (const auto& name : m.names) {
    if (each && !ask_yes_no(c.out, name + ",    Delete (Y/N)?")) continue;
    std::error_code ec;
    fs::remove(fs::path(m.folder) / name, ec);
    if (ec) c.out.line("Access denied - " + name);
  }
  return 0;
}

int command_ren(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (ops.size() < 2) {
    c.out.line("Required parameter missing");
    return 1;
  }
  if (ops[1].find_first_of("\\/:") != std::string::npos) {
    c.out.line("Invalid parameter");
    return 1;
  }
  const Matches m = find_matches(ops[0], MatchKind::files);
  int failures = m.names.empty() ? 1 : 0;
  for (const auto& name : m.names) {
    const std::string new_name = apply_name_template(name, ops[1]);
    const fs::path from = fs::path(m.folder) / name;
    bool taken = new_name.empty();
    std::error_code ec;
    for (fs::directory_iterator it(m.folder, ec), end; !ec && it != end; it.increment(ec))
      if (same_ignoring_case(it->path().filename().string(), new_name) && it->path().filename() != name) taken = true;
    if (!taken) fs::rename(from, fs::path(m.folder) / new_name, ec);
    if (taken || ec) ++failures;
  }
  if (failures) c.out.line("Duplicate file name or file not found");
  return failures ? 1 : 0;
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
      korva::console_flush();
      const std::uint8_t key = korva::xgetch();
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
