#include "graphics/folder_dialog.hpp"

#include <allegro.h>

#include <cctype>
#include <cstring>
#include <string>

#include "graphics/module/palette_library.hpp"
#include "graphics/screen.hpp"
#include "platform/dos_path.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

// The dialog's own texts in place of the library's.
const char* dialog_text(const char* name, const char* fallback) {
  if (std::strcmp(name, "OK") == 0) return "ENTER";
  if (std::strcmp(name, "Cancel") == 0) return " ESC ";
  std::string lowered = name;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lowered.find("disk") != std::string::npos) return "DISK ISSUE ? ";
  return fallback;
}

// Clears the screen, saves the live palette and shows the background
// picture centred in its own palette, when it is there.
void show_background() {
  clear_by_mode();
  dialog_saved_palette = live_palette();
  const BitmapHandle picture = load_bmp_file("/VORNAK5/MOLTREBA/SNAVERIK.BMP", bmp_file_palette);
  if (!picture) return;
  set_live_palette(bmp_file_palette);
  blit(picture.get(), screen, 0, 0, (SCREEN_W - picture->w) / 2, (SCREEN_H - picture->h) / 2, picture->w,
       picture->h);
}

}  // namespace

int run_folder_dialog(char* path) {
  BITMAP* backup = backup_screen();
  if (!screen_is_set()) return 0;
  hide_pointer();
  if (backup) blit(screen, backup, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
  show_background();
  show_pointer();
  hook_config_section("language", nullptr, dialog_text, nullptr);
  // The dialog works on host paths, at most 80 bytes of them; the program
  // sees paths of drive C: (a path outside it stays a host path).
  char chosen[512] = {0};
  if (path[0]) std::strncpy(chosen, graphics_file_path(path).c_str(), 79);
  const int result = file_select_ex("THE VARNO DISK VIEW", chosen, nullptr, 80, 0, 0);
  if (result) {
    const std::string dos = platform::dos_form(chosen);
    std::strncpy(path, dos.empty() ? chosen : dos.c_str(), 511);
    path[511] = 0;
  }
  clear_by_mode();
  set_live_palette(dialog_saved_palette);
  hide_pointer();
  if (backup) blit(backup, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
  show_pointer();
  return result;
}

}  // namespace korva
