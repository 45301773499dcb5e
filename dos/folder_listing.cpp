/*
 * Prints a folder tree to the console, depth first, a page at a time. The recursive walk prints an
 * entry, then gathers and sorts a folder's names and descends into each. A shared line counter
 * decides when to ask for a key, and a nonzero result from one entry unwinds the whole recursion.
 */
#include "dos/folder_listing.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/dos_path.hpp"
#include "platform/work_files.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

std::int32_t listing_line_count = 1;

namespace {

namespace fs = std::filesystem;

constexpr int kGoOn = 0;
constexpr int kStop = 42;

// The last part of a path: after the last '/', else the last '\', else
// the last ':'.
std::string last_part(const std::string& path) {
  for (const char sep : {'/', '\\', ':'}) {
    const auto at = path.rfind(sep);
    if (at != std::string::npos) return path.substr(at + 1);
  }
  return path;
}

int list_entry(const std::string& path, const struct stat& status) {
  const auto size = S_ISDIR(status.st_mode) ? 0u : static_cast<unsigned>(status.st_size);
  console_printf("\t%u\t  %s", size, path.c_str());
  console_putchar('\n');
  // The count starts at 1, so the 21st entry raises it to 22 and brings the prompt; a space prints
  // the heading again and restarts it at 1.
  if (++listing_line_count > 21) {
    console_puts("      t o u c h   s p a c e    f o r     m o r e ");
    if (wait_key() != ' ') {
      console_putchar('\n');
      return kStop;
    }
    listing_heading();
    listing_line_count = 1;
  }
  return last_part(path) == "xxxxx" ? kStop : kGoOn;
}

int walk(const fs::path& host, const std::string& shown) {
  struct stat status {};
  // lstat reports a link itself, so a link to a parent folder does not count as a folder here and
  // cannot make the recursion endless.
  if (lstat(host.c_str(), &status) != 0) return kGoOn;
  if (const int r = list_entry(shown, status); r != kGoOn) return r;
  if (!S_ISDIR(status.st_mode)) return kGoOn;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
    // The files of an unfinished write are not the user's.
    if (std::string name = it->path().filename().string(); !platform::is_work_file_name(name))
      names.push_back(std::move(name));
  std::sort(names.begin(), names.end());
  const std::string prefix = shown.ends_with('/') || shown.ends_with('\\') ? shown : shown + "/";
  for (const auto& name : names)
    if (const int r = walk(host / name, prefix + name); r != kGoOn) return r;
  return kGoOn;
}

}  // namespace

void listing_heading() {
  clear_by_mode();
  console_puts("CFOLDER: SEE FULL CONTENTS OF A FOLDER\n");
  console_putchar('\n');
}

void list_folder_tree(const std::string& dos_folder) {
  listing_line_count = 1;
  if (dos_folder.empty()) return;
  walk(platform::host_path(dos_folder), dos_folder);
}

}  // namespace korva
