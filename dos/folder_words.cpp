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
#include "dos/folder_listing.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/folder_dialog.hpp"
#include "platform/dos_path.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace fs = std::filesystem;

// The dialog's start path.
char dialog_path[512] = "";

// ( [folder] -- )
void word_cfolder() {
  std::string folder = ".";
  if (main_has(1)) {
    std::uint8_t holder[256];
    pop_into_holder(holder);
    folder = c_str(holder);
  }
  listing_heading();
  list_folder_tree(folder);
  clear_by_mode();
}

// ( path -- )
void word_framedir() {
  if (!main_has(1)) return;
  std::uint8_t holder[256];
  pop_into_holder(holder);
  std::strcpy(dialog_path, c_str(holder));
}

void word_resetframedir() { std::strcpy(dialog_path, "/"); }

// ( -- path ) An empty text when the dialog was cancelled, or in text mode,
// where there is no screen to show it on.
void word_framefolders() {
  if (!run_folder_dialog(dialog_path)) {
    push_cstring("");
    return;
  }
  std::string chosen = dialog_path;
  std::replace(chosen.begin(), chosen.end(), '\\', '/');
  push_cstring(chosen.c_str());
}

}  // namespace korva
