// The folder listing page by page, and the path the folder dialog starts
// from and returns.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "platform/dos_path.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace fs = std::filesystem;

// The dialog's start path, and the line counter of the listing.
char currentfilepathetc2[512] = "";
std::int32_t fw_linenum = 1;

namespace {

constexpr int kGoOn = 0;
constexpr int kStop = 42;

void listing_heading() {
  xclrscr();
  console_puts("CFOLDER: SEE FULL CONTENTS OF A FOLDER\n");
  console_putchar('\n');
}

// The last part of a path: after the last '/', else the last '\', else
// the last ':'.
std::string last_part(const std::string& path) {
  for (const char sep : {'/', '\\', ':'}) {
    const auto at = path.rfind(sep);
    if (at != std::string::npos) return path.substr(at + 1);
  }
  return path;
}

int file_walker(const std::string& path, const struct stat& status) {
  const auto size = S_ISDIR(status.st_mode) ? 0u : static_cast<unsigned>(status.st_size);
  console_printf("\t%u\t  %s", size, path.c_str());
  console_putchar('\n');
  if (++fw_linenum > 21) {
    console_puts("      t o u c h   s p a c e    f o r     m o r e ");
    if (xgetch() != ' ') {
      console_putchar('\n');
      return kStop;
    }
    listing_heading();
    fw_linenum = 1;
  }
  return last_part(path) == "xxxxx" ? kStop : kGoOn;
}

// The tree below a folder, each folder before what it holds, names in
// sorted order; links are listed but never followed.
int walk(const fs::path& host, const std::string& shown) {
  struct stat status {};
  if (lstat(host.c_str(), &status) != 0) return kGoOn;
  if (const int r = file_walker(shown, status); r != kGoOn) return r;
  if (!S_ISDIR(status.st_mode)) return kGoOn;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  const std::string prefix = shown.ends_with('/') || shown.ends_with('\\') ? shown : shown + "/";
  for (const auto& name : names)
    if (const int r = walk(host / name, prefix + name); r != kGoOn) return r;
  return kGoOn;
}

// The graphics library's file selector is not part of this build: the
// dialog is never shown and counts as cancelled.
int framefolders(char* /*path*/) { return 0; }

}  // namespace

// ( [folder] -- )
void VELTRAMONIcfolder() {
  std::string folder = ".";
  if (main_has(1)) {
    std::uint8_t holder[256];
    ctype(holder);
    folder = c_str(holder);
  }
  listing_heading();
  fw_linenum = 1;
  const fs::path host = platform::host_path(folder);
  if (!folder.empty()) walk(host, folder);
  xclrscr();
}

// ( path -- )
void VELTRAMONIframedir() {
  if (!main_has(1)) return;
  std::uint8_t holder[256];
  ctype(holder);
  std::strcpy(currentfilepathetc2, c_str(holder));
}

void VELTRAMONIresetframedir() { std::strcpy(currentfilepathetc2, "/"); }

// ( -- path ) An empty text when the dialog was cancelled or could not be
// shown.
void VELTRAMONIframefolders() {
  if (!framefolders(currentfilepathetc2)) {
    produce2mainstk("");
    return;
  }
  std::string chosen = currentfilepathetc2;
  std::replace(chosen.begin(), chosen.end(), '\\', '/');
  produce2mainstk(chosen.c_str());
}

}  // namespace korva
