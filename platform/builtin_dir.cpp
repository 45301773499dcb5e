// DIR: lists a folder or the entries a pattern names.
#include <sys/statvfs.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/builtin_commands.hpp"
#include "platform/command_hooks.hpp"
#include "platform/console.hpp"
#include "platform/file_matches.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A comma goes before a digit when the digits left, itself included, are a multiple of three.
// 1234567 gets one at i = 1 (six left) and i = 4 (three left), giving 1,234,567. Testing i first
// keeps 123456 from starting with a comma.
std::string with_commas(unsigned long long n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string entry_line(const std::string& name, const struct stat& st) {
  std::tm t{};
  localtime_r(&st.st_mtime, &t);
  // Midnight and noon both leave 0 here and show as 12; 13:05 becomes 1:05p.
  int hour = t.tm_hour % 12;
  if (hour == 0) hour = 12;
  char line[512];
  const std::string size = S_ISDIR(st.st_mode) ? "<DIR>     " : with_commas(static_cast<unsigned long long>(st.st_size));
  // Widths are minimums, so a long name pushes the columns right; text beyond 511 characters is
  // cut.
  std::snprintf(line, sizeof line, "%-12s %14s  %02d-%02d-%02d  %2d:%02d%c", name.c_str(), size.c_str(), t.tm_mon + 1,
                t.tm_mday, t.tm_year % 100, hour, t.tm_min, t.tm_hour < 12 ? 'a' : 'p');
  return line;
}

// Lines of a listing, with the /P pause after each screenful.
class Lister {
 public:
  // Redirected output ignores /P, so it never waits for a key.
  Lister(CommandOutput& out, bool pause) : out_(out), pause_(pause && out.to_console()) {}
  void line(const std::string& text) {
    if (pause_ && ++rows_ > 23) {
      // The line that set off the pause is the first of the new screen.
      rows_ = 1;
      out_.write("Press any key to continue . . .");
      console_sync();
      command_hooks.wait_key();
      out_.write("\n\n");
    }
    out_.line(text);
  }

 private:
  CommandOutput& out_;
  bool pause_;
  int rows_ = 0;
};

}  // namespace

int command_dir(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (!ops.empty() && on_another_drive(ops[0])) {
    c.out.line("Invalid drive");
    return 1;
  }
  const Matches m = find_matches(ops.empty() ? std::string(".") : ops[0], MatchKind::folders_too);
  const bool bare = has_switch(c.args, 'B');
  const bool wide = has_switch(c.args, 'W');
  Lister out(c.out, has_switch(c.args, 'P'));

  std::vector<std::string> names;
  const std::string folder_dos = dos_form(m.folder);
  std::error_code ec;
  const bool folder_exists = fs::is_directory(m.folder, ec);
  // These two also keep names non-empty, so an empty subfolder is listed with its totals while an
  // empty root answers "File not found".
  if (!bare && folder_exists && folder_dos != "\\" && (m.pattern == "*" || m.pattern == "*.*")) names = {".", ".."};
  names.insert(names.end(), m.names.begin(), m.names.end());

  if (!bare) {
    out.line(" Volume in drive C has no label");
    out.line(" Directory of C:" + folder_dos);
    out.line("");
  }
  if (names.empty()) {
    out.line("File not found");
    return 1;
  }

  unsigned long long bytes = 0;
  int files = 0;
  std::string wide_row;
  int wide_count = 0;
  for (const auto& name : names) {
    struct stat st {};
    // stat follows links, so size and type are the target's; an entry it cannot reach is neither
    // shown nor counted.
    if (stat((fs::path(m.folder) / name).c_str(), &st) != 0) continue;
    const bool folder = S_ISDIR(st.st_mode);
    if (!folder) {
      ++files;
      bytes += static_cast<unsigned long long>(st.st_size);
    }
    if (bare) {
      out.line(name);
    } else if (wide) {
      std::string cell = folder ? "[" + name + "]" : name;
      // At least one blank follows each name: a 20-character cell grows to 21, shorter ones fill
      // 16, and five of those make 80 columns.
      cell.resize(std::max<std::size_t>(cell.size() + 1, 16), ' ');
      wide_row += cell;
      if (++wide_count % 5 == 0) {
        out.line(wide_row);
        wide_row.clear();
      }
    } else {
      out.line(entry_line(name, st));
    }
  }
  if (bare) return 0;
  // The last row may hold fewer than five cells.
  if (!wide_row.empty()) out.line(wide_row);

  char line[128];
  std::snprintf(line, sizeof line, "%9d file(s) %14s bytes", files, with_commas(bytes).c_str());
  out.line(line);
  struct statvfs vfs {};
  // Widening f_bavail first keeps the product in 64 bits; a failed query shows 0 bytes free.
  const unsigned long long free_bytes =
      statvfs(m.folder.c_str(), &vfs) == 0 ? static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize : 0;
  std::snprintf(line, sizeof line, "%24s bytes free", with_commas(free_bytes).c_str());
  out.line(line);
  return 0;
}

}  // namespace platform
