/*
 * Prints a folder tree depth first, a page at a time. walk() gives each entry to list_entry(),
 * which prints, counts and pauses; a false from it passes up through every level of the recursion
 * and ends the listing. The line counter is shared and starts anew with each listing and page.
 */
#include "scene3d/folder_listing.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dos_path.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

std::int32_t scene_listing_linenum = 1;

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeading = "CFOLDER: SEE FULL CONTENTS OF A FOLDER\n";

// The last part of a path: after the last '/', else '\', else ':'.
std::string last_part(const std::string& path) {
  // The kind of separator decides, not its position: "A/B\C" yields "B\C", as '/' is tried first.
  for (char sep : {'/', '\\', ':'}) {
    auto at = path.rfind(sep);
    if (at != std::string::npos) return path.substr(at + 1);
  }
  return path;
}

// One line of the listing; false when the walk is to stop.
bool list_entry(const std::string& shown, std::uintmax_t size) {
  console_printf("\t%u\t  %s", static_cast<unsigned>(size), shown.c_str());
  console_puts("\n");
  ++scene_listing_linenum;
  // Starting from 1, the counter passes 21 after the 21st entry. Any key but space ends the whole
  // walk.
  if (scene_listing_linenum > 21) {
    console_puts("      t o u c h   s p a c e    f o r     m o r e ");
    if (xgetch() != ' ') {
      console_puts("\n");
      return false;
    }
    xclrscr();
    console_puts(kHeading);
    console_puts("\n");
    scene_listing_linenum = 1;
  }
  // An entry named exactly "xxxxx" also ends the walk, after its own line.
  return last_part(shown) != "xxxxx";
}

std::string joined(const std::string& shown, const std::string& name) {
  if (!shown.empty() && (shown.back() == '/' || shown.back() == '\\')) return shown + name;
  return shown + "/" + name;
}

// Folders count as size 0, as on DOS.
bool walk(const fs::path& host, const std::string& shown) {
  // With error codes instead of exceptions, an entry whose size can't be read is still listed, as
  // 0.
  std::error_code ec;
  bool folder = fs::is_directory(host, ec);
  std::uintmax_t size = folder ? 0 : fs::file_size(host, ec);
  if (ec) size = 0;
  if (!list_entry(shown, size)) return false;
  if (!folder) return true;
  std::vector<fs::path> entries;
  // Collected in full before descending, so that the entries can be sorted; an error ends the
  // collecting, and those found so far are still walked.
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  for (const fs::path& entry : entries) {
    if (!walk(entry, joined(shown, entry.filename().string()))) return false;
  }
  return true;
}

}  // namespace

void scene_list_folder_tree(const char* dos_path) {
  scene_listing_linenum = 1;
  std::string shown = dos_path ? dos_path : "";
  if (shown.empty()) return;  // names no folder
  std::string host = platform::host_path(shown);
  std::error_code ec;
  if (!fs::exists(host, ec)) return;
  walk(host, shown);
}

}  // namespace korva
